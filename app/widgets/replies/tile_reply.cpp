/*
 * Places the reply list and its input directly in the page, without a scroll area, and chooses
 * between the shortened and the full list on each rebuild.
 */
#include "app/widgets/replies/tile_reply.h"

#include "app/controllers/tile_reply_controller.h"
#include "app/widgets/kit/async_content.h"

#include <QVBoxLayout>

namespace {

// From this many replies the list shows three under the open-all header.
constexpr int kOpenAllFrom = 4;

} // namespace

TileReply::TileReply(const toolkit::AppContext &context, ReplyKind kind, ReplyTarget target, QWidget *parent)
    : ReplyViewBase(context, kind, std::move(target), std::nullopt, parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_content->setContent(m_host);
    m_content->setEmptyText(QString());
    layout->addWidget(m_content);
    layout->addWidget(m_input);
    rebuild();
}

// Three replies give board; a fourth gives preview until the controller reports open-all. Deleting
// back to three gives board again, whatever that flag says.
TileReplyNormalView::Variant TileReply::variant() const
{
    const bool shorten = m_controller->replyList().size() >= kOpenAllFrom && !m_controller->isOpenAll();
    return shorten ? TileReplyNormalView::Variant::preview : TileReplyNormalView::Variant::board;
}
