#pragma once

#include "app/widgets/replies/reply_views.h"

class FastScrollArea;

// The replies to a podcast programme or episode: a scrolling list that grows by 10 at its end,
// and the input at the bottom.
class TilePodcastReply : public ReplyViewBase
{
    Q_OBJECT
public:
    TilePodcastReply(const toolkit::AppContext &context, ReplyKind kind, ReplyTarget target,
                     QWidget *parent = nullptr);
    FastScrollArea *scrollArea() const { return m_scroll; }

protected:
    TileReplyNormalView::Variant variant() const override { return TileReplyNormalView::Variant::podcast; }

private:
    FastScrollArea *m_scroll;
};
