#pragma once

#include "app/models/model_reply.h"
#include "app/models/model_vav_event_reply.h"
#include "app/models/reply_target.h"
#include "app/models/write_result.h"
#include "app/services/post_read_back.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The server side of every reply: listing, writing and deleting the replies of each kind (a
// "from DJ" photo, a "to DJ" text, a podcast programme, a podcast episode, an event), and
// reporting another listener's content. Each call answers the server's result text ("SUC"
// when it was done) and throws when the call failed; the screens decide what to show.
class ReplyService
{
public:
    ReplyService() = delete;

    // The values of the replies live with the models, where the screens read them too.
    using Kind = ReplyKind;
    using ReportKind = ::ReportKind;
    using Report = ContentReport;

    static bool isPodcast(Kind kind) { return kind == Kind::podcastProg || kind == Kind::podcastItem; }
    static ReportKind reportKindOf(Kind kind);
    // The kind of one of the listener's own replies by its "replyType" (1 photo, 4 board,
    // 5 podcast programme, 6 episode); every other type is an event's reply.
    static Kind kindOfReplyType(int replyType);

    // The replies of a photo, text or podcast, reqSize of them where the kind takes a size.
    // Throws PageFailed when the call failed; a readable reply without the list is an empty
    // list. An event's replies come page by page (eventReplies).
    static QCoro::Task<QList<ModelReply>> list(Kind kind, ReplyTarget target, std::optional<int> reqSize);
    // One page of an event's replies; throws PageFailed when the call failed.
    static QCoro::Task<QList<ModelVavEventReply>> eventReplies(qint64 eventID, int page);

    static QCoro::Task<QString> write(Kind kind, ReplyTarget target, QString text, QString dispName, QString userID, int userNo);
    // Writes the reply and settles what became of it (PostReadBack): without a readable answer
    // the replies are read back (an event's first page) and the reply is done when one of the
    // member's newer than those there before says text. shown: the ids of the replies the
    // screen showed before (none when it showed none it could trust: the replies are then read
    // before the write). A reply left in doubt is read back before it is sent again (the
    // member's doubts).
    static QCoro::Task<PostOutcome> post(Kind kind, ReplyTarget target, QString text, QString dispName, QString userID, int userNo,
                                         std::optional<QList<qint64>> shown);
    // Deletes the listener's reply (a podcast programme's by the programme's ID) and settles
    // what became of it (WriteReadBack): without a readable answer the member's own replies
    // are read back, and the reply is deleted when they no longer hold it. A press after an
    // unknown outcome reads back before it sends again.
    static QCoro::Task<WriteResult> remove(Kind kind, ReplyTarget target, qint64 replyID, int userNo);
    // Sends the report with the reason the listener picked.
    static QCoro::Task<QString> report(Report report, int reason, int userNo);
};
