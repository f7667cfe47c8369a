#pragma once

#include "app/models/kept_list.h"
#include "app/models/model_my_text.h"
#include "app/models/model_reply.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class SignInService;

// One of the listener's own "to DJ" texts as its dialog shows it: the text, its replies, and
// what the dialog asks of the server for the signed-in member: the replies, a new reply, the
// deletion of one of the listener's replies, the deletion of the text and its rewrite. One
// write runs at a time, from its question to what the dialog makes of its answer.
class MyTextReplyController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    // The question before a write: true when the listener said yes.
    using Confirm = std::function<QCoro::Task<bool>()>;
    // What the dialog makes of a write's result text ("SUC" when it was done); none when the
    // call failed. Runs only while the controller (and so its dialog) is still there.
    using Answered = std::function<QCoro::Task<void>(std::optional<QString> result)>;

    // The message of a blank reply, the one every reply field shows.
    static QString blankReply();

    MyTextReplyController(ModelMyText text, SignInService *signIn, QObject *parent = nullptr);
    ~MyTextReplyController() override;

    const ModelMyText &text() const { return m_text; }
    const QList<ModelReply> &replies() const { return m_replies.items(); }
    // The text's replies as a model: the dialog shows them and follows its changed().
    const KeptList<ModelReply> &replyList() const { return m_replies; }
    bool isBusy() const { return m_busy; }
    // Written by the signed-in listener.
    bool isOwn(const ModelReply &reply) const;

    // Reads the text's replies: false when the call failed, and the replies shown before stay
    // (none before the first answer). The newest load wins: the first load may answer after
    // the one a new reply started, and is not kept then.
    QCoro::Task<bool> loadReplies();
    // Writes comment under the text: "SUC" also when its answer was lost but the replies read
    // back hold it (one of the member's newer than those there before); none when that cannot
    // be known (the next write of the same comment then reads it back before it writes);
    // otherwise the server's reason, "" when none came.
    QCoro::Task<void> writeReply(QString comment, Answered answered);
    // The deletes answer "SUC" also when their answer was lost but the member's replies (or
    // texts) no longer hold it, "" when they still do, and none when neither the answer nor
    // that read-back came (the next delete then reads back before it sends). A reply deleted
    // leaves the replies at once.
    QCoro::Task<void> removeReply(qint64 replyID, Confirm confirm, Answered answered);
    QCoro::Task<void> removeText(Confirm confirm, Answered answered);
    // Rewrites the text as edited gives it once the listener said yes; on "SUC" (also when its
    // answer was lost but the member's texts read back hold the rewrite) that is the text; none
    // when that cannot be known, as for a reply.
    QCoro::Task<void> modifyText(Confirm confirm, std::function<ModelMyText()> edited, Answered answered);

private:
    using Call = std::function<QCoro::Task<QString>()>;
    // Does nothing while a write runs; otherwise busy from the question (none: no question; no
    // "yes": nothing happens) through the call to the end of answered.
    QCoro::Task<void> runWrite(Confirm confirm, Call call, Answered answered);

    ModelMyText m_text;
    SignInService *m_signIn;
    KeptList<ModelReply> m_replies;
    bool m_busy = false;
};
