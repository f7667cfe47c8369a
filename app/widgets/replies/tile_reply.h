#pragma once

#include "app/widgets/replies/reply_views.h"

// The replies under a "to DJ" text or a "from DJ" photo: the whole list in place, shortened to
// three under the open-all header from four replies, and the input under it.
class TileReply : public ReplyViewBase
{
    Q_OBJECT
public:
    TileReply(const toolkit::AppContext &context, ReplyKind kind, ReplyTarget target, QWidget *parent = nullptr);

protected:
    TileReplyNormalView::Variant variant() const override;
};
