/*
 * Arranges the parts made by the base view for podcasts: the list host goes into a scroll area,
 * that into the loading content, and the input stays below. Reaching the end of the scroll area
 * asks the controller for more, and its scrollToTop signal brings the first reply back into view.
 */
#include "app/widgets/replies/tile_podcast_reply.h"

#include "app/controllers/tile_reply_controller.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/fast_scroll_area.h"

#include <QFrame>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kReplyScrollStep = 60;

} // namespace

TilePodcastReply::TilePodcastReply(const toolkit::AppContext &context, ReplyKind kind, ReplyTarget target,
                                   QWidget *parent)
    : ReplyViewBase(context, kind, std::move(target), TileReplyController::kPodcastPage, parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_scroll = new FastScrollArea(kReplyScrollStep);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The base makes m_host without a parent; the scroll area takes ownership of it here.
    m_scroll->setWidget(m_host);
    m_content->setContent(m_scroll);
    m_content->setEmptyText(QStringLiteral("첫 댓글을 남겨보세요."));
    // The list's grey ground: the content's own (loading, empty, error) and the scrolled rows'.
    m_content->setObjectName(QStringLiteral("podcastReplyContent"));
    m_content->setAttribute(Qt::WA_StyledBackground);
    m_content->setStyleSheet(RoziziTheme::sheet(u"#podcastReplyContent { background: @surfaceGrey; }"));
    m_scroll->setStyleSheet(RoziziTheme::sheet(u"QScrollArea { background: @surfaceGrey; }"));
    // The stretch gives the list all the spare height, which keeps the input at the bottom.
    layout->addWidget(m_content, 1);
    layout->addWidget(m_input);
    // The kit's loader ignores the end while a load runs.
    connect(m_scroll, &FastScrollArea::reachedEnd, m_controller.get(), &TileReplyController::update);
    connect(m_controller.get(), &TileReplyController::scrollToTop, this,
            [this] { m_scroll->verticalScrollBar()->setValue(0); });
    // The first build has to wait for this constructor: rebuild() calls variant(), which is still
    // pure virtual while the base is being constructed.
    rebuild();
}
