#pragma once

#include "app/controllers/tile_reply_controller.h"
#include "app/widgets/replies/reply_row.h"
#include "app/widgets/replies/text_field_area.h"
#include "app/widgets/replies/tile_reply_normal_view.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class AsyncContent;
class QVBoxLayout;

namespace toolkit {
class AppContext;
}

// Shared by both reply views: the controller, its row options, the input row and rebuilding
// when the controller or the blocked list change.
class ReplyViewBase : public QWidget
{
    Q_OBJECT
public:
    TileReplyController &controller() const { return *m_controller; }
    TextFieldArea *input() const { return m_input; }
    AsyncContent *content() const { return m_content; }
    TileReplyNormalView *listView() const { return m_list; }

protected:
    ReplyViewBase(const toolkit::AppContext &context, ReplyKind kind, ReplyTarget target,
                  std::optional<int> reqSize, QWidget *parent);
    ~ReplyViewBase() override;
    void rebuild();
    virtual TileReplyNormalView::Variant variant() const = 0;

    std::unique_ptr<TileReplyController> m_controller;
    ReplyRowOptions m_options;
    QWidget *m_host; // holds the list view
    QVBoxLayout *m_listHost;
    AsyncContent *m_content = nullptr;
    // The page may place the field elsewhere (pinned under its list); it goes with this view.
    QPointer<TextFieldArea> m_input;
    QPointer<TileReplyNormalView> m_list;
};
