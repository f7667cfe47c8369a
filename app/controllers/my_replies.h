#pragma once

#include "app/models/model_my_reply.h"
#include "app/services/reply_service.h"

#include <QCoroTask>
#include <QString>

// The listener's own replies in the history of the my page: deleted where they were written.
class MyReplies
{
public:
    MyReplies() = delete;

    // The kind of list a reply was written in, by its "replyType" (1 photo, 4 board, 5 podcast
    // programme, 6 episode; any other an event's).
    static ReplyService::Kind kindOf(int replyType) { return ReplyService::kindOfReplyType(replyType); }
    // Deletes the signed-in member's reply where it was written, with its "parentID" as what it
    // belongs to; the server's result, "" when no answer came.
    static QCoro::Task<QString> remove(ModelMyReply reply);
};
