/*
 * Sends each reply operation to the endpoint of its kind and brings the answers into common
 * shapes. Listing gives models, while writing, deleting and reporting give the server's result
 * text. Posting wraps the plain write and the listing in a PostReadBack run, and removal wraps the
 * delete request and the member's own reply list in a WriteReadBack run, so a lost answer is
 * checked against what the server holds. State is passed by value into the coroutines and lambdas,
 * since they outlive the call that made them.
 */
#include "app/services/reply_service.h"

#include "app/apis/api_del_from_dj_photo_reply.h"
#include "app/apis/api_del_podcast_item_reply.h"
#include "app/apis/api_del_podcast_prog_reply.h"
#include "app/apis/api_del_to_dj_reply.h"
#include "app/apis/api_del_vav_event_reply.h"
#include "app/apis/api_get_info_from_dj_photo_reply.h"
#include "app/apis/api_get_info_my_reply.h"
#include "app/apis/api_get_info_podcast_item_reply.h"
#include "app/apis/api_get_info_podcast_prog_reply.h"
#include "app/apis/api_get_info_to_dj_reply.h"
#include "app/apis/api_get_info_vav_event_reply_list.h"
#include "app/apis/api_paged_list.h"
#include "app/apis/api_write_from_dj_photo_reply.h"
#include "app/apis/api_write_notify.h"
#include "app/apis/api_write_podcast_item_reply.h"
#include "app/apis/api_write_podcast_prog_reply.h"
#include "app/apis/api_write_to_dj_reply.h"
#include "app/apis/api_write_vav_event_reply.h"
#include "app/models/model_utils.h"
#include "app/services/write_read_back.h"

#include <algorithm>
#include <stdexcept>

namespace {

QList<ModelReply> repliesOf(const APIResponse<QJsonObject> &response, const char *key)
{
    QList<ModelReply> replies;
    for (const QJsonValue &value : pagedList(response, QString::fromLatin1(key))) {
        // An entry that entryOf gives no model for is left out, so the result can be shorter than
        // the server's list.
        if (std::optional<ModelReply> reply = ModelUtils::entryOf(value.toObject(), &ModelReply::fromJson))
            replies.append(*reply);
    }
    return replies;
}

// A podcast programme's replies hang on the programme's ID.
int programmeOf(const ReplyTarget &t)
{
    // With podcastId 12 and parentId 900 this gives 12; without a podcastId it gives 900. Listing,
    // writing and deleting go through here alike, so they address the same programme.
    return t.podcastId ? *t.podcastId : static_cast<int>(t.parentId);
}

} // namespace

ReplyService::ReportKind ReplyService::reportKindOf(Kind kind)
{
    switch (kind) {
    case Kind::fromDjPhoto: return ReportKind::fromDjPhoto;
    // A reply under a "to DJ" text is reported as toDjReply; toDjText is for reporting the text
    // itself.
    case Kind::toDj: return ReportKind::toDjReply;
    case Kind::podcastProg: return ReportKind::podcastProgReply;
    case Kind::podcastItem: return ReportKind::podcastItemReply;
    case Kind::event: return ReportKind::eventItemReply;
    }
    // Reached only by a value outside the enumeration; the switch has no default, so a compiler
    // can warn when a new kind is not handled.
    return ReportKind::eventItemReply;
}

ReplyService::Kind ReplyService::kindOfReplyType(int replyType)
{
    switch (replyType) {
    case 1: return Kind::fromDjPhoto;
    case 4: return Kind::toDj;
    case 5: return Kind::podcastProg;
    case 6: return Kind::podcastItem;
    // A type such as 2 or 3 counts as an event's reply too, and the check after a deletion relies
    // on this same mapping.
    default: return Kind::event;
    }
}

QCoro::Task<QList<ModelReply>> ReplyService::list(Kind kind, ReplyTarget t, std::optional<int> reqSize)
{
    // The endpoint object of each case lives in the coroutine frame until its await is over. The
    // size reaches only the two podcast kinds; the photo and "to DJ" endpoints are called without
    // it.
    switch (kind) {
    case Kind::fromDjPhoto: {
        APIGetInfoFromDJPhotoReply api;
        const auto response = co_await api.getData(t.parentId);
        co_return repliesOf(response, "Photo_Reply");
    }
    case Kind::toDj: {
        APIGetInfoToDJReply api;
        const auto response = co_await api.getData(t.parentId);
        co_return repliesOf(response, "ToDJ_Reply");
    }
    case Kind::podcastProg: {
        APIGetInfoPodcastProgReply api;
        const auto response = co_await api.getData(programmeOf(t), reqSize);
        co_return repliesOf(response, "Podcast_Prog_Reply");
    }
    case Kind::podcastItem: {
        APIGetInfoPodcastItemReply api;
        const auto response = co_await api.getData(t.parentId, reqSize);
        co_return repliesOf(response, "Podcast_Item_Reply");
    }
    // Leaves the switch for the throw below, because event replies have another model and need a
    // page number.
    case Kind::event: break;
    }
    throw std::invalid_argument("an event's replies are listed by page");
}

QCoro::Task<QList<ModelVavEventReply>> ReplyService::eventReplies(qint64 eventID, int page)
{
    APIGetInfoVAVEventReplyList api;
    const APIResponse<QJsonObject> response = co_await api.getData(eventID, page);
    const QJsonArray list = pagedList(response, QStringLiteral("Event_Reply"));
    co_return ModelUtils::modelListCreater(list, &ModelVavEventReply::fromJson);
}

// Gives the result text as the server sent it, refusals included. Exceptions are not caught here;
// post turns them into an unreadable answer.
QCoro::Task<QString> ReplyService::write(Kind kind, ReplyTarget t, QString text, QString dispName, QString userID, int userNo)
{
    ModelRoziziReturn answer;
    switch (kind) {
    case Kind::fromDjPhoto: {
        APIWriteFromDJPhotoReply api;
        // The argument order differs between endpoints: here the parent's id comes before the
        // programme's pid and station, while the "to DJ" call takes it after them. Several of
        // these are plain numbers, so a swap would compile. Missing programme fields go out as 0.
        answer = co_await api.setReply(t.programCh.value_or(0), text, dispName, t.parentName, t.parentTitle, t.parentId,
                                       t.programPid.value_or(0), t.programStation.value_or(0), userID, userNo);
        break;
    }
    case Kind::toDj: {
        APIWriteToDJReply api;
        answer = co_await api.getModel(t.programCh.value_or(0), text, dispName, t.parentName, t.parentTitle,
                                       t.programPid.value_or(0), t.programStation.value_or(0), t.parentId, userID, userNo);
        break;
    }
    case Kind::podcastProg: {
        APIWritePodcastProgReply api;
        answer = co_await api.getModel(text, dispName, t.parentName, programmeOf(t), userID, userNo);
        break;
    }
    case Kind::podcastItem: {
        APIWritePodcastItemReply api;
        answer = co_await api.getModel(text, dispName, t.parentId, t.parentName, t.parentTitle, t.podcastId.value_or(0), userID,
                                       userNo);
        break;
    }
    case Kind::event: {
        APIWriteVavEventReply api;
        answer = co_await api.getModel(text, dispName, t.parentId, userID, userNo);
        break;
    }
    }
    co_return answer.result;
}

QCoro::Task<PostOutcome> ReplyService::post(Kind kind, ReplyTarget t, QString text, QString dispName, QString userID, int userNo,
                                            std::optional<QList<qint64>> shown)
{
    PostReadBack::Post post;
    // The parent is part of the kind, so the same text under two parents makes two separate
    // doubts. The place can then stay empty, both here and in the entries read back, which must
    // match for a new post to be found. The id stays 0, which marks a new entry.
    post.kind = QStringLiteral("reply/%1/%2").arg(static_cast<int>(kind)).arg(t.parentId);
    post.sent.userNo = userNo;
    post.sent.text = text;
    // Serves both as the read after a lost answer and, when nothing was shown, as the baseline.
    // Both then cover the same part of the list, for an event its first page.
    post.readBack = [kind, t]() -> QCoro::Task<QList<PostedEntry>> {
        QList<PostedEntry> entries;
        if (kind == Kind::event) {
            auto reading = eventReplies(t.parentId, 1);
            const QList<ModelVavEventReply> replies = co_await std::move(reading);
            for (const ModelVavEventReply &reply : replies)
                entries.append(PostedEntry{reply.replyID, reply.userNo, reply.content, {}});
        } else {
            auto reading = list(kind, t, std::nullopt);
            const QList<ModelReply> replies = co_await std::move(reading);
            for (const ModelReply &reply : replies)
                entries.append(PostedEntry{reply.replyID, reply.userNo, reply.content, {}});
        }
        co_return entries;
    };
    // An empty list and no list differ: an empty one says the screen knew of no replies, so a
    // match read back counts as new, while none makes the list be read first.
    if (shown) {
        post.before = [before = PostBaseline::of(*shown)]() { return PostReadBack::ready(before); };
    } else {
        // The read-back is copied into the lambda, as post is moved into the run further down.
        post.before = [readBack = post.readBack]() { return PostReadBack::baselineOf(readBack); };
    }
    // The captures are copies because the write starts later, inside the run. The closure stays in
    // the Post that run holds in its frame, so they are still there while the request is awaited.
    post.write = [kind, t, text, dispName, userID, userNo]() -> QCoro::Task<WriteAnswer> {
        WriteAnswer answer;
        try {
            auto writing = write(kind, t, text, dispName, userID, userNo);
            answer.result = co_await std::move(writing);
        } catch (const std::exception &error) {
            // A call that throws may still have reached the server, so it counts as no answer and
            // leads to a read-back, not to a refusal.
            answer = WriteAnswer::unreadable(QString::fromUtf8(error.what()));
        }
        co_return answer;
    };
    auto running = PostReadBack::run(std::move(post));
    co_return co_await std::move(running);
}

namespace {

// Needs both the parent and the reply's id, with the programme's ID as parent for a podcast
// programme. Failures are thrown to the caller, which passes this task to WriteReadBack::answerOf.
QCoro::Task<QString> sendRemoval(ReplyService::Kind kind, ReplyTarget t, qint64 replyID, int userNo)
{
    using Kind = ReplyService::Kind;
    ModelRoziziReturn answer;
    switch (kind) {
    case Kind::fromDjPhoto: {
        APIDelFromDJPhotoReply api;
        answer = co_await api.getModel(t.parentId, replyID, userNo);
        break;
    }
    case Kind::toDj: {
        APIDelToDJReply api;
        answer = co_await api.getModel(t.parentId, replyID, userNo);
        break;
    }
    case Kind::podcastProg: {
        APIDelPodcastProgReply api;
        answer = co_await api.getModel(programmeOf(t), replyID, userNo);
        break;
    }
    case Kind::podcastItem: {
        APIDelPodcastItemReply api;
        answer = co_await api.getModel(t.parentId, replyID, userNo);
        break;
    }
    case Kind::event: {
        APIDelVAVEventReply api;
        answer = co_await api.getModel(t.parentId, replyID, userNo);
        break;
    }
    }
    co_return answer.result;
}

} // namespace

QCoro::Task<WriteResult> ReplyService::remove(Kind kind, ReplyTarget t, qint64 replyID, int userNo)
{
    // Builds a new request at each call, as a task that was awaited cannot be sent again.
    const WriteReadBack::Write write = [kind, t, replyID, userNo] { return WriteReadBack::answerOf(sendRemoval(kind, t, replyID, userNo)); };
    // Deleted when the member's replies, read in full, no longer hold it.
    const WriteReadBack::Holds gone = [kind, replyID, userNo]() -> QCoro::Task<std::optional<bool>> {
        APIGetInfoMyReply api;
        auto reading = api.getListIfAnswered(userNo);
        const std::optional<QList<ModelMyReply>> own = co_await std::move(reading);
        // No answer gives no verdict. Taking it for an empty list would report the reply as
        // deleted.
        if (!own)
            co_return std::nullopt;
        // Both the id and the kind must match: a podcast episode's reply 40 in the list does not
        // make an event's reply 40 count as still held.
        const bool held = std::any_of(own->cbegin(), own->cend(), [kind, replyID](const ModelMyReply &reply) {
            return reply.replyID == replyID && kindOfReplyType(reply.replyType) == kind;
        });
        co_return !held;
    };
    // The reply's id and kind are enough to tell deletions apart; the parent is not part of the
    // key. Kind 2 and reply 40 give "reply-delete/2/40".
    const QString key = QStringLiteral("reply-delete/%1/%2").arg(static_cast<int>(kind)).arg(replyID);
    auto running = WriteReadBack::run(userNo, key, write, {QStringLiteral("SUC")}, gone);
    co_return co_await std::move(running);
}

QCoro::Task<QString> ReplyService::report(Report c, int reason, int userNo)
{
    APIWriteNotify api;
    // Starts as a failure, so a kind that matches no case sends nothing and does not read as done.
    ModelRoziziReturn answer = ModelRoziziReturn::fail();
    switch (c.kind) {
    // The number of the content's author comes before that of the member who reports. Both are
    // user numbers, so swapping them would compile and report the wrong person.
    case ReportKind::chat: answer = co_await api.notifyChat(c.ch, reason, c.pid, c.problemText, c.authorUserNo, userNo); break;
    case ReportKind::fromDjPhoto:
        answer = co_await api.notifyFromDjPhoto(c.ch, reason, c.pid, c.problemText, c.authorUserNo, userNo);
        break;
    case ReportKind::toDjText:
        answer = co_await api.notifyToDjText(c.ch, reason, c.pid, c.problemText, c.authorUserNo, userNo);
        break;
    case ReportKind::toDjReply:
        answer = co_await api.notifyToDjReply(c.ch, reason, c.pid, c.problemText, c.authorUserNo, userNo);
        break;
    case ReportKind::podcastProgReply:
        answer = co_await api.notifyPodcastProgReply(c.ch, reason, c.pid, c.problemText, c.authorUserNo, userNo);
        break;
    case ReportKind::podcastItemReply:
        answer = co_await api.notifyPodcastItemReply(c.ch, reason, c.pid, c.problemText, c.authorUserNo, userNo);
        break;
    case ReportKind::eventItemReply:
        // The one call without a channel, so c.ch is ignored for an event's reply.
        answer = co_await api.notifyEventItemReply(reason, c.pid, c.problemText, c.authorUserNo, userNo);
        break;
    }
    co_return answer.result;
}
