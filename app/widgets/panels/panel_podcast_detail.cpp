/*
 * Builds the episode page of the podcast player and runs its three controls. The constructor lays
 * the page out from copies of the programme and the episode, then asks for the liked state. Taps
 * and list changes start coroutines through toolkit::fireAndForget, so a coroutine may resume
 * after the panel is gone; each one that waits and then uses the panel holds a QPointer to it and
 * tests that first. The heart is drawn from m_liked, which askLiked alone sets: a finished like
 * does not flip it but asks again.
 */
#include "app/widgets/panels/panel_podcast_detail.h"

#include "app/managers/sign_in_service.h"
#include "app/navigation/dialog_presenter.h"
#include "app/navigation/outside_open.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/dialogs/dialog_twobutton.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/kit/login_gate.h"
#include "platform/app_config.h"
#include "platform/url_launcher.h"
#include "toolkit/bounded_label.h"
#include "toolkit/fire_and_forget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr auto kTag = "PanelPodcastDetail";

// Made without a parent; the button gets one when it is added to a layout of the page. The icon
// size of 20 holds for the like and reply icons, while colours and text are set by the caller.
QPushButton *flatButton(const QString &name)
{
    auto *button = new QPushButton;
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    button->setIconSize(QSize(20, 20));
    return button;
}

// The white sheet with rounded top corners and the grey grab bar.
class DetailSheet : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath sheet;
        // The shape runs 20 past the lower edge, as far as the corner radius, so the lower curves
        // fall outside the widget and just the upper corners look round. On a sheet 400 high it
        // reaches 420, and its lower curves begin at 400.
        sheet.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 20), 20, 20);
        painter.fillPath(sheet, Qt::white);
        painter.setPen(Qt::NoPen);
        painter.setBrush(RoziziTheme::color(ThemeColor::placeholderDark));
        // Centred across the sheet: at a width of 360 the bar runs from 130 to 230, and from 10 to
        // 14 down. The page layout's top margin of 28 keeps the picture clear of it.
        painter.drawRoundedRect(QRectF((width() - 100) / 2.0, 10, 100, 4), 2, 2);
    }
};

} // namespace

QString PanelPodcastDetail::replyText(int count)
{
    return count < 1 ? QStringLiteral("댓글") : QStringLiteral("댓글 ") + QString::number(count) + QStringLiteral("개");
}

bool PanelPodcastDetail::linksToHost(const ModelPodcastEpisode &episode, const QString &marker)
{
    // The empty test is needed because a string contains the empty string, so without it an unset
    // marker would give each episode a link. The match is case-sensitive.
    return !marker.isEmpty() && episode.streamUrl.contains(marker);
}

PanelPodcastDetail::PanelPodcastDetail(const ModelPodcastProgram &program, const ModelPodcastEpisode &episode,
                                       const toolkit::AppContext &context, QWidget *parent)
    : QWidget(parent)
    , m_program(program)
    , m_episode(episode)
    , m_context(context)
    , m_likes(context)
    , m_title(new toolkit::BoundedLabel(episode.itemTitle, 0))
    , m_description(new toolkit::BoundedLabel(episode.desc, 0))
    , m_like(flatButton(QStringLiteral("podcastDetailLike")))
    , m_reply(flatButton(QStringLiteral("podcastDetailReply")))
{
    setObjectName(QStringLiteral("PanelPodcastDetail"));
    auto *sheet = new DetailSheet(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(sheet);

    RoziziImageView::Options options;
    options.path = program.img;
    options.fit = BoxFit::contain;
    auto *picture = new RoziziImageView(options);
    picture->setObjectName(QStringLiteral("podcastDetailPicture"));
    picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto *programme = new toolkit::BoundedLabel(program.progName, 1);
    programme->setObjectName(QStringLiteral("podcastDetailProgramme"));
    programme->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textHint; @small; }"));
    m_title->setObjectName(QStringLiteral("podcastDetailTitle"));
    m_title->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: black; @largeSemibold; }"));

    m_description->setObjectName(QStringLiteral("podcastDetailDescription"));
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_description->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textBody; @body; }"));
    auto *descriptionBox = new FastScrollArea(kDescriptionStep);
    descriptionBox->setObjectName(QStringLiteral("podcastDetailDescriptionBox"));
    descriptionBox->setWidgetResizable(true);
    descriptionBox->setFrameShape(QFrame::NoFrame);
    descriptionBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    descriptionBox->setWidget(m_description);
    // Short text takes less than this and the picture gets the rest, as it has the column's
    // stretch; longer text scrolls inside the box instead of pushing the bottom row down.
    descriptionBox->setMaximumHeight(kDescriptionMaxHeight);

    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(24, 28, 24, 12);
    layout->setSpacing(8);
    layout->addWidget(picture, 1);
    layout->addWidget(programme);
    layout->addWidget(m_title);
    layout->addWidget(descriptionBox);

    // Without a configuration, or without the marker in the stream address, the link is not made
    // and m_hostLink stays nullptr, so it must be tested before use.
    const platform::AppConfig *config = platform::hasConfig() ? &platform::config() : nullptr;
    if (config && linksToHost(episode, config->podcastHostMarker)) {
        m_hostLink = flatButton(QStringLiteral("podcastDetailHostLink"));
        m_hostLink->setText(QStringLiteral("See For Private Information"));
        m_hostLink->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border: none; background: transparent; color: @link;"
                                                     " @captionBold; }"));
        layout->addWidget(m_hostLink, 0, Qt::AlignRight);
        connect(m_hostLink, &QPushButton::clicked, this,
                [this] { toolkit::fireAndForget(onTapHostLink(), QString::fromLatin1(kTag)); });
    }

    // The bottom row: like, a thin line, replies.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 8, 0, 0);
    m_like->setText(QStringLiteral("좋아요"));
    m_reply->setText(replyText(episode.cntReply));
    m_reply->setIcon(assetIcon(QStringLiteral("assets/images/ic_podcast/ic_reply.png")));
    m_reply->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border: none; background: transparent; color: @textBody; @body; }"));
    auto *line = new QFrame;
    line->setFixedSize(1, 12);
    line->setStyleSheet(RoziziTheme::sheet(u"QFrame { background: @lineStrong; }"));
    row->addStretch(1);
    row->addWidget(m_like);
    row->addStretch(1);
    row->addWidget(line);
    row->addStretch(1);
    row->addWidget(m_reply);
    row->addStretch(1);
    layout->addLayout(row);
    // Gives the like button its icon and colours at once, since the first answer arrives later or,
    // after a failure, not at all.
    showLiked();

    connect(m_like, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(onTapLike(), QString::fromLatin1(kTag)); });
    connect(m_reply, &QPushButton::clicked, this, &PanelPodcastDetail::replyRequested);
    connect(&m_likes.likedPodcasts(), &toolkit::ChangeNotifier::changed, this,
            [this] { toolkit::fireAndForget(askLiked(), QString::fromLatin1(kTag)); });
    toolkit::fireAndForget(askLiked(), QString::fromLatin1(kTag));
}

void PanelPodcastDetail::showLiked()
{
    m_like->setIcon(assetIcon(m_liked ? QStringLiteral("assets/images/ic_podcast/ic_like_active.png")
                                      : QStringLiteral("assets/images/ic_podcast/ic_like_grey.png")));
    m_like->setStyleSheet(m_liked ? RoziziTheme::sheet(u"QPushButton { border: none; background: transparent; color: @danger; @body; }")
                                  : RoziziTheme::sheet(u"QPushButton { border: none; background: transparent; color: @lineStrong; @body; }"));
}

QCoro::Task<void> PanelPodcastDetail::askLiked()
{
    // The panel may be deleted while the answer is on its way. self turns null then, so it has to
    // be tested before m_asked or another member is read.
    const QPointer<PanelPodcastDetail> self(this);
    // Numbers the question so that overlapping ones cannot finish in the wrong order. If question
    // 1 is answered after question 2 was asked, 1 no longer equals m_asked and its answer is
    // dropped.
    const quint64 asked = ++m_asked;
    bool liked = false;
    try {
        auto asking = m_likes.isLiked(m_episode.itemID);
        liked = co_await std::move(asking);
    } catch (const std::exception &e) {
        // A failure leaves m_liked as it was, so the heart keeps its last known look. No member is
        // touched here, so self needs no test.
        Logger::warning(kTag, QStringLiteral("liked state not known: ") + QString::fromUtf8(e.what()));
        co_return;
    }
    // Only the newest question's answer counts.
    if (!self || asked != m_asked)
        co_return;
    m_liked = liked;
    showLiked();
}

QCoro::Task<void> PanelPodcastDetail::onTapLike()
{
    if (m_tapping)
        co_return; // a like (or the login question) is running
    const QPointer<PanelPodcastDetail> self(this);
    // Set before the first co_await, so that a second tap handled while this one waits ends at the
    // test above.
    m_tapping = true;
    SignInService *members = &m_context.get<SignInService>();
    if (!members->isSignin()) {
        auto asking = LoginGate::goOn(QPointer<QWidget>(this), members);
        const bool signedIn = co_await std::move(asking);
        if (!self)
            co_return;
        // Logging in does not carry out the like: the state is asked for the listener now signed
        // in, and a new tap is needed to change it.
        m_tapping = false;
        if (signedIn)
            toolkit::fireAndForget(askLiked(), QString::fromLatin1(kTag));
        co_return;
    }
    // Copies held in the coroutine's frame: they outlive the panel, and an askLiked that finishes
    // during the request cannot change which way this tap goes.
    const bool liked = m_liked;
    const ModelPodcastProgram program = m_program;
    const ModelPodcastEpisode episode = m_episode;
    // Stays refused when the request throws, so a failure is logged and the state asked again, but
    // the dialog for an unknown outcome does not open.
    WriteOutcome outcome = WriteOutcome::refused;
    try {
        auto liking = m_likes.toggle(liked, program, episode);
        outcome = co_await std::move(liking);
    } catch (const std::exception &e) {
        Logger::warning(kTag, QStringLiteral("like not changed: ") + QString::fromUtf8(e.what()));
    }
    if (!self)
        co_return;
    m_tapping = false;
    // Neither the answer nor the liked list read back told: the heart shows what is known.
    if (outcome == WriteOutcome::unknown)
        toolkit::fireAndForget(showOnebuttonDialog(this, QString::fromUtf8(kUnsureWriteText)), QString::fromLatin1(kTag));
    toolkit::fireAndForget(askLiked(), QString::fromLatin1(kTag));
}

QCoro::Task<void> PanelPodcastDetail::onTapHostLink()
{
    if (!platform::hasConfig())
        co_return;
    // Copied before the question is put, so the page confirmed is the page opened. When it cannot
    // be launched, the tap ends without a question.
    const QUrl page = platform::config().podcastHostPage;
    if (!platform::urlLauncher().canLaunch(page))
        co_return;
    QPointer<PanelPodcastDetail> self(this);
    TwobuttonDialogOptions options;
    options.barrierDismissible = true;
    auto asking = showTwobuttonDialog(QPointer<QWidget>(this), QStringLiteral("이동"), QStringLiteral("취소"),
                                      QStringLiteral("웹 브라우저를 통해 이동합니다. 계속 진행하시겠습니까?"), options);
    const std::optional<int> answer = co_await std::move(asking);
    // Answer 0, the first button, goes on. An optional without a value also differs from 0, so
    // closing the dialog without an answer counts as a refusal. self is tested before m_context is
    // used below.
    if (answer != 0 || !self)
        co_return;
    auto opening = outside::openPage(m_context.get<DialogPresenter>(), this, page);
    co_await std::move(opening);
}
