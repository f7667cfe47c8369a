#pragma once

#include "app/models/model_my_reply.h"
#include "app/widgets/my/my_tiles.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QPushButton;
class TileMyReplyController;

// One own reply: its origin's badge, content, programme and time; with a callback "삭제",
// which deletes it where it was written and on "SUC" calls the callback with its "replyID".
class TileMyReply : public QWidget
{
    Q_OBJECT
public:
    using Callback = std::function<void(qint64 replyID)>;
    TileMyReply(const ModelMyReply &reply, Callback callback, QWidget *parent = nullptr);
    ~TileMyReply() override;

    const ModelMyReply &reply() const;
    QPushButton *deleteButton() const { return m_delete; }
    bool isDeleting() const;

private:
    QCoro::Task<void> remove();

    // Deletes the reply on the server.
    std::unique_ptr<TileMyReplyController> m_controller;
    Callback m_callback;
    QPushButton *m_delete = nullptr;
};
