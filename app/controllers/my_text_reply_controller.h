#pragma once

#include "app/models/model_my_text.h"
#include "app/models/model_reply.h"

#include <QCoroTask>
#include <QList>
#include <QString>

// What the dialog of one of the listener's own "to DJ" texts asks of the server: the text's
// replies, a new reply, the deletion of one of the listener's replies, the deletion of the
// text and its rewrite, all for the signed-in member. The writes answer the server's result
// text ("SUC" when it was done).
class MyTextReplyController
{
public:
    MyTextReplyController() = delete;

    // Throws when the call failed.
    static QCoro::Task<QList<ModelReply>> replies(ModelMyText text);
    // "SUC" when the reply was made, also when its answer was lost but the replies read back
    // hold it (the member's newest outside known, the ids shown before); otherwise the server's
    // reason, "" when none came.
    static QCoro::Task<QString> writeReply(ModelMyText text, QString comment, QList<qint64> known);
    // Throws when the call failed.
    static QCoro::Task<QString> removeReply(ModelMyText text, int replyID);
    // "" when the call failed.
    static QCoro::Task<QString> removeText(ModelMyText text);
    // The text rewritten with edited's title and content; "SUC" also when its answer was lost
    // but the member's texts read back hold the rewrite; "" when neither told.
    static QCoro::Task<QString> modifyText(ModelMyText edited);
};
