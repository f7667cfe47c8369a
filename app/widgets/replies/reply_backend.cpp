/*
 * Puts the reply services of four kinds of content behind one interface for listing, writing and
 * deleting. make() picks the class for a kind; the classes themselves are visible only here. They
 * hold no state: each call creates its own API object, awaits it and converts the answer. Lists
 * become ModelReply values, while write and remove return the server's result string unchanged for
 * the caller to judge. Nothing is caught here, so an exception from a request reaches the awaiting
 * caller.
 */
#include "app/widgets/replies/reply_backend.h"

#include "app/apis/api_del_from_dj_photo_reply.h"
#include "app/apis/api_del_podcast_item_reply.h"
#include "app/apis/api_del_podcast_prog_reply.h"
#include "app/apis/api_del_to_dj_reply.h"
#include "app/apis/api_get_info_from_dj_photo_reply.h"
#include "app/apis/api_get_info_podcast_item_reply.h"
#include "app/apis/api_get_info_podcast_prog_reply.h"
#include "app/apis/api_get_info_to_dj_reply.h"
#include "app/apis/api_write_from_dj_photo_reply.h"
#include "app/apis/api_write_podcast_item_reply.h"
#include "app/apis/api_write_podcast_prog_reply.h"
#include "app/apis/api_write_to_dj_reply.h"
#include "app/widgets/kit/paged_loader.h"

namespace {

// Converts the entries stored under the given key, which differs for each kind, keeping their
// order. An entry that is not a JSON object is not skipped: toObject() turns it into an empty
// object, which is still passed to fromJson().
QList<ModelReply> repliesOf(const APIResponse<QJsonObject> &response, const char *key)
{
    QList<ModelReply> replies;
    for (const QJsonValue &value : pagedList(response, QString::fromLatin1(key)))
        replies.append(ModelReply::fromJson(value.toObject()));
    return replies;
}

// Replies to a photo, addressed by parentId when listing, writing and deleting. The size argument
// of list() is left unnamed because this request takes none.
class PhotoReplies : public ReplyBackend
{
public:
    Kind kind() const override { return Kind::fromDjPhoto; }
    ReportFlow::Kind reportKind() const override { return ReportFlow::Kind::fromDjPhoto; }
    QCoro::Task<QList<ModelReply>> list(ReplyTarget t, std::optional<int>) override
    {
        // The API object is a local of the coroutine, so it stays alive in its frame until the
        // answer has come.
        APIGetInfoFromDJPhotoReply api;
        const auto response = co_await api.getData(t.parentId);
        co_return repliesOf(response, "Photo_Reply");
    }
    // The arguments are taken by value, so the coroutine owns its copies and the caller's
    // variables may go away while the request runs.
    QCoro::Task<QString> write(ReplyTarget t, QString text, QString dispName, QString userID, int userNo) override
    {
        APIWriteFromDJPhotoReply api;
        // A missing channel, pid or station is sent as 0.
        const ModelRoziziReturn answer = co_await api.setReply(t.programCh.value_or(0), text, dispName, t.parentName,
            t.parentTitle, t.parentId, t.programPid.value_or(0), t.programStation.value_or(0), userID, userNo);
        co_return answer.result;
    }
    QCoro::Task<QString> remove(ReplyTarget t, int replyID, int userNo) override
    {
        APIDelFromDJPhotoReply api;
        const ModelRoziziReturn answer = co_await api.getModel(t.parentId, replyID, userNo);
        co_return answer.result;
    }
};

// Replies to a message to the DJ, also addressed by parentId and listed without a size.
class ToDjReplies : public ReplyBackend
{
public:
    Kind kind() const override { return Kind::toDj; }
    ReportFlow::Kind reportKind() const override { return ReportFlow::Kind::toDjReply; }
    QCoro::Task<QList<ModelReply>> list(ReplyTarget t, std::optional<int>) override
    {
        APIGetInfoToDJReply api;
        const auto response = co_await api.getData(t.parentId);
        co_return repliesOf(response, "ToDJ_Reply");
    }
    QCoro::Task<QString> write(ReplyTarget t, QString text, QString dispName, QString userID, int userNo) override
    {
        APIWriteToDJReply api;
        // parentId comes after pid and station here, whereas the photo request takes it before
        // them. Mixing up the two orders could go unnoticed by the compiler if these are plain
        // integers.
        const ModelRoziziReturn answer = co_await api.getModel(t.programCh.value_or(0), text, dispName, t.parentName,
            t.parentTitle, t.programPid.value_or(0), t.programStation.value_or(0), t.parentId, userID, userNo);
        co_return answer.result;
    }
    QCoro::Task<QString> remove(ReplyTarget t, int replyID, int userNo) override
    {
        APIDelToDJReply api;
        const ModelRoziziReturn answer = co_await api.getModel(t.parentId, replyID, userNo);
        co_return answer.result;
    }
};

// Replies to a whole programme, addressed by podcastId or, when that is not set, by parentId. With
// parentId 7 and podcastId 42 the requests use 42; without a podcastId they use 7. Listing,
// writing and deleting must apply the same fallback, or a reply would be written under one ID and
// looked up under another.
class PodcastProgReplies : public ReplyBackend
{
public:
    Kind kind() const override { return Kind::podcastProg; }
    ReportFlow::Kind reportKind() const override { return ReportFlow::Kind::podcastProgReply; }
    QCoro::Task<QList<ModelReply>> list(ReplyTarget t, std::optional<int> reqSize) override
    {
        APIGetInfoPodcastProgReply api;
        const auto response = co_await api.getData(t.podcastId.value_or(t.parentId), reqSize);
        co_return repliesOf(response, "Podcast_Prog_Reply");
    }
    QCoro::Task<QString> write(ReplyTarget t, QString text, QString dispName, QString userID, int userNo) override
    {
        APIWritePodcastProgReply api;
        const ModelRoziziReturn answer
            = co_await api.getModel(text, dispName, t.parentName, t.podcastId.value_or(t.parentId), userID, userNo);
        co_return answer.result;
    }
    // A programme's reply is deleted by the programme's ID.
    QCoro::Task<QString> remove(ReplyTarget t, int replyID, int userNo) override
    {
        APIDelPodcastProgReply api;
        const ModelRoziziReturn answer = co_await api.getModel(t.podcastId.value_or(t.parentId), replyID, userNo);
        co_return answer.result;
    }
};

// Replies to a single episode, addressed by parentId. Here podcastId is only extra information
// sent when writing.
class PodcastItemReplies : public ReplyBackend
{
public:
    Kind kind() const override { return Kind::podcastItem; }
    ReportFlow::Kind reportKind() const override { return ReportFlow::Kind::podcastItemReply; }
    QCoro::Task<QList<ModelReply>> list(ReplyTarget t, std::optional<int> reqSize) override
    {
        APIGetInfoPodcastItemReply api;
        const auto response = co_await api.getData(t.parentId, reqSize);
        co_return repliesOf(response, "Podcast_Item_Reply");
    }
    QCoro::Task<QString> write(ReplyTarget t, QString text, QString dispName, QString userID, int userNo) override
    {
        APIWritePodcastItemReply api;
        // A missing podcastId is sent as 0, not replaced by parentId as for a programme, because
        // parentId is already sent as the episode's own ID.
        const ModelRoziziReturn answer = co_await api.getModel(text, dispName, t.parentId, t.parentName, t.parentTitle,
            t.podcastId.value_or(0), userID, userNo);
        co_return answer.result;
    }
    QCoro::Task<QString> remove(ReplyTarget t, int replyID, int userNo) override
    {
        APIDelPodcastItemReply api;
        const ModelRoziziReturn answer = co_await api.getModel(t.parentId, replyID, userNo);
        co_return answer.result;
    }
};

} // namespace

// Creates a new backend on each call, shared by whoever holds the pointer. A new kind needs its
// own case here; with no default label, compilers can warn when an enumerator is not handled.
std::shared_ptr<ReplyBackend> ReplyBackend::make(Kind kind)
{
    switch (kind) {
    case Kind::fromDjPhoto: return std::make_shared<PhotoReplies>();
    case Kind::toDj: return std::make_shared<ToDjReplies>();
    case Kind::podcastProg: return std::make_shared<PodcastProgReplies>();
    case Kind::podcastItem: return std::make_shared<PodcastItemReplies>();
    }
    // Reached only by a value that matches none of the cases, for which the caller gets a null
    // pointer.
    return nullptr;
}
