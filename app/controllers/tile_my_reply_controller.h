#pragma once

#include "app/models/model_my_reply.h"
#include "app/models/write_result.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QString>

#include <functional>

// One of the listener's own replies in the history of the my page, deleted where it was
// written: asked first, one deletion at a time.
class TileMyReplyController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    // The question before the deletion: true when the listener said yes.
    using Confirm = std::function<QCoro::Task<bool>()>;
    // How a deletion ended: not asked for (one runs, or no "yes"; also when the controller
    // went meanwhile), deleted ("SUC", or found gone after a lost answer), not deleted (a
    // refusal, whose reason lastRemoval() gives, or found still there after a lost answer), or
    // unsure (neither the answer nor a read-back came; the next press reads back first).
    enum class Removal {
        none,
        removed,
        failed,
        unsure
    };

    // The name of the list a reply was written in, by the kind of its "replyType" (1 photo
    // "포토", 4 board "게시판", 5 podcast programme "팟캐스트", 6 episode "에피소드"; any other
    // an event's, "이벤트").
    static QString placeOf(int replyType);

    explicit TileMyReplyController(ModelMyReply reply, QObject *parent = nullptr);
    ~TileMyReplyController() override;

    const ModelMyReply &reply() const { return m_reply; }
    bool isDeleting() const { return m_deleting; }
    // What became of the last deletion sent, with the server's reason when it refused it.
    const WriteResult &lastRemoval() const { return m_lastRemoval; }

    // Deletes the signed-in member's reply where it was written, with its "parentID" as what
    // it belongs to, once confirm answered yes; deleting from the question to the answer.
    QCoro::Task<Removal> remove(Confirm confirm);

private:
    ModelMyReply m_reply;
    bool m_deleting = false;
    WriteResult m_lastRemoval;
};
