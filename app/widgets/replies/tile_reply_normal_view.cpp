/*
 * Turns the controller's replies into an optional header and a column of rows, all made in the
 * constructor. Nothing here updates them later, so a changed list needs a new view. Taps and
 * deletes on the rows go to the controller as tasks nobody waits for, and a tap on the shortened
 * list's header asks it to show everything. The controller is held by reference and must outlive
 * the view.
 */
#include "app/widgets/replies/tile_reply_normal_view.h"

#include "app/controllers/tile_reply_controller.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/asset_icon.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/replies/reply_row.h"
#include "app/widgets/replies/reply_row_p.h"
#include "toolkit/fire_and_forget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr auto kTag = "TileReplyNormalView";
constexpr int kPreviewRows = 3;

} // namespace

// The parts are children of the header and go with it; without a parent the caller owns the
// header.
QWidget *replyHeader(int count, bool openAll, QWidget *parent)
{
    auto *header = new QWidget(parent);
    header->setObjectName(QStringLiteral("replyHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 10, 16, 6);
    row->setSpacing(4);
    auto *icon = new AssetIcon(QStringLiteral("assets/images/ic_programhome/ic_reply.png"), QSize(18, 18),
                               RoziziTheme::color(ThemeColor::textHint), header);
    icon->setObjectName(QStringLiteral("replyHeaderIcon"));
    row->addWidget(icon);
    row->addWidget(replyGreyLabel(QStringLiteral("댓글"), header));
    auto *number = new QLabel(QStringLiteral("%1개").arg(count), header);
    number->setObjectName(QStringLiteral("replyCount"));
    number->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @error; @caption; }"));
    row->addWidget(number);
    if (openAll) {
        auto *all = replyGreyLabel(QStringLiteral(" 모두 보기"), header);
        all->setObjectName(QStringLiteral("openAll"));
        row->addWidget(all);
    }
    row->addStretch(1);
    return header;
}

TileReplyNormalView::TileReplyNormalView(TileReplyController &controller, Variant variant,
                                         const ReplyRowOptions &options, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("replyList"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(variant == Variant::board ? QStringLiteral("#replyList { background: white; }")
                                            : RoziziTheme::sheet(u"#replyList { background: @surfaceGrey; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QList<ModelReply> &replies = controller.replyList();
    if (variant != Variant::podcast) {
        // The header counts all loaded replies, not the rows shown: with 12 replies the preview
        // says 12 above three rows.
        m_header = replyHeader(int(replies.size()), variant == Variant::preview, this);
        if (variant == Variant::preview) {
            m_header->setCursor(Qt::PointingHandCursor);
            m_header->installEventFilter(this);
        }
        layout->addWidget(m_header);
    }
    // The smaller value keeps at(i) in range: 5 replies in a preview give 3 rows, 2 would give 2.
    const qsizetype shown = variant == Variant::preview ? std::min<qsizetype>(kPreviewRows, replies.size()) : replies.size();
    for (qsizetype i = 0; i < shown; ++i) {
        auto *row = new ReplyRow(replies.at(i), controller.isOwn(replies.at(i)), options, this);
        // The ID is copied into the handler because the controller's list may have changed by the
        // time of the click.
        const qint64 replyID = replies.at(i).replyID;
        connect(row, &ReplyRow::deleteTapped, this, [this, row, replyID] {
            // The task may still be running when a rebuild deletes this row, so it gets a
            // QPointer, which then turns null, and not a bare pointer.
            toolkit::fireAndForget(m_controller.onRemoveReply(QPointer<QWidget>(row), replyID), QString::fromLatin1(kTag));
        });
        connect(row, &ReplyRow::tapped, this, [this, row] {
            toolkit::fireAndForget(m_controller.onTapReply(QPointer<QWidget>(row), row->reply()), QString::fromLatin1(kTag));
        });
        layout->addWidget(row);
    }
    // Takes the height left over, so that a few rows stay together at the top and are not spread
    // out.
    layout->addStretch(1);
}

// Children are kept in the order they were made, so the rows come in the order of the replies; the
// header is of another type and is left out.
QList<ReplyRow *> TileReplyNormalView::rows() const
{
    return findChildren<ReplyRow *>(Qt::FindDirectChildrenOnly);
}

bool TileReplyNormalView::eventFilter(QObject *watched, QEvent *event)
{
    // Only the preview installs this filter, so a tap on the header of a full board list does
    // nothing.
    if (watched == m_header && event->type() == QEvent::MouseButtonRelease) {
        // The controller's notification rebuilds the view: leave this handler first.
        QMetaObject::invokeMethod(&m_controller, &TileReplyController::onOpenAllReply, Qt::QueuedConnection);
        // The release ends here and does not travel on to the header or the widgets around it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
