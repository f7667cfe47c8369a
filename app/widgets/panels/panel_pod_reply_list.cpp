/*
 * Builds the reply page of a podcast programme or of one episode, and the bottom sheet that can
 * hold it. The constructor turns the IDs and names into a ReplyTarget and a ReplyKind for
 * TilePodcastReply, then stacks the close button, the picture and the names over that list. How
 * the page ends depends on m_inPlayer: it either signals its host or closes the sheet around it.
 * showPodcastReplyListPanel takes the second way and finishes once the sheet has closed.
 */
#include "app/widgets/panels/panel_pod_reply_list.h"

#include "app/managers/manager_my_data.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/dialogs/bottom_sheet.h"
#include "app/widgets/replies/tile_podcast_reply.h"
#include "toolkit/bounded_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr auto kTag = "PanelPodReplyList";
constexpr int kPictureHeight = 70;
constexpr double kSheetShare = 0.9;

} // namespace

PanelPodReplyList::PanelPodReplyList(int progID, std::optional<qint64> itemID, QString picture, const QString &title,
                                     const QString &programName, const toolkit::AppContext &context, bool inPlayer, QWidget *parent)
    : QWidget(parent)
    , m_progID(progID)
    , m_itemID(itemID)
    , m_picture(std::move(picture))
    , m_inPlayer(inPlayer)
    , m_title(new toolkit::BoundedLabel(title, 0))
    , m_close(new QPushButton)
{
    setObjectName(QStringLiteral("PanelPodReplyList"));
    Logger::debug(kTag, QStringLiteral("PanelPodReplyList build / item id : ")
                            + (itemID ? QString::number(*itemID) : QStringLiteral("null")));

    // The programme's replies without an item, the episode's with one.
    ReplyTarget target;
    target.podcastId = progID;
    target.parentName = programName;
    target.parentTitle = title;
    // Without an item the programme is its own parent: programme 12 gives parentId 12, while its
    // episode 345 gives 345, with podcastId 12 in both cases. The number alone does not tell the
    // two apart, so the kind below has to come from the same test of itemID.
    target.parentId = itemID.value_or(progID);
    const auto kind = itemID ? ReplyKind::podcastItem : ReplyKind::podcastProg;
    m_replyList = new TilePodcastReply(context, kind, target);

    RoziziImageView::Options options;
    // Read from the member, because the parameter was moved from in the initialiser list and can
    // no longer be relied on to hold the path.
    options.path = m_picture;
    options.fit = BoxFit::contain;
    options.height = kPictureHeight;
    options.placeholder = QSize(kPictureHeight, kPictureHeight); // a cover's square
    auto *image = new RoziziImageView(options);
    image->setObjectName(QStringLiteral("podReplyPicture"));
    image->setMaximumHeight(kPictureHeight);
    m_title->setObjectName(QStringLiteral("podReplyTitle"));
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: black; @largeSemibold; }"));
    // A hidden label takes neither height nor spacing in the layout, so an empty title leaves no
    // gap above the programme's name.
    m_title->setVisible(!title.isEmpty());
    auto *programme = new toolkit::BoundedLabel(programName, 1);
    programme->setObjectName(QStringLiteral("podReplyProgramme"));
    programme->setAlignment(Qt::AlignHCenter);
    programme->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textHint; @small; }"));

    m_close->setObjectName(QStringLiteral("podReplyClose"));
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setFlat(true);
    m_close->setIcon(assetIcon(QStringLiteral("assets/images/ic_dialog/ic_close.png")));
    m_close->setIconSize(QSize(15, 15));
    m_close->setFixedSize(31, 31);
    m_close->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));

    auto *listBox = new QFrame;
    listBox->setObjectName(QStringLiteral("podReplyListBox"));
    listBox->setStyleSheet(RoziziTheme::sheet(u"#podReplyListBox { background: @surfaceLight; border-top: 1px solid @line;"
                                              " border-bottom: 1px solid @line; }"));
    auto *boxLayout = new QVBoxLayout(listBox);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(m_replyList);

    // The widgets above were made without a parent; adding them to this layout tree makes them
    // descendants of the panel, which then deletes them.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(16, 0, 12, 0);
    top->addStretch(1);
    top->addWidget(m_close);
    layout->addLayout(top);
    layout->addWidget(image, 0, Qt::AlignHCenter);
    layout->addWidget(m_title);
    layout->addWidget(programme);
    // The one stretch in this column, so height beyond what the header rows need goes to the list.
    layout->addWidget(listBox, 1);

    connect(m_close, &QPushButton::clicked, this, [this] {
        if (m_inPlayer)
            Q_EMIT closeRequested();
        else
            bottom_sheet::closeSheet(this);
    });
}

QCoro::Task<void> showPodcastReplyListPanel(QPointer<QWidget> context, toolkit::AppContext services, QString picture, QString title,
                                            int progID, QString progName, std::optional<qint64> itemID)
{
    auto build = [services, picture, title, progID, progName, itemID]() -> BottomSheet * {
        auto *sheet = new BottomSheet(kSheetShare);
        auto *layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        // inPlayer is false because nothing here connects to closeRequested: with true, the close
        // icon would emit a signal that this sheet does not hear.
        layout->addWidget(new PanelPodReplyList(progID, itemID, picture, title, progName, services, false));
        return sheet;
    };
    auto showing = bottom_sheet::show(context, build, QString::fromLatin1(kTag));
    co_await std::move(showing);
}
