/*
 * Deletes a reply to a podcast programme with one GET; getModel awaits getData and reads the
 * record from the whole reply.
 */
#include "app/apis/api_del_podcast_prog_reply.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIDelPodcastProgReply::baseUrl() const
{
    return APIManager::delPodcastProgReplyUrl();
}

// progID is an int but replyID is 64-bit. Swapped arguments can still compile through implicit
// conversion, which may cut a large reply id.
QCoro::Task<APIResponse<QJsonObject>> APIDelPodcastProgReply::getData(int progID, qint64 replyID, int userNo)
{
    const QueryParams params{
        {u"progID"_s, QString::number(progID)},
        {u"replyID"_s, QString::number(replyID)},
        {u"userNo"_s, QString::number(userNo)},
        {u"protoVer"_s, u"2"_s},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<ModelRoziziReturn> APIDelPodcastProgReply::getModel(int progID, qint64 replyID, int userNo)
{
    const APIResponse<QJsonObject> response = co_await getData(progID, replyID, userNo);
    // An empty body is a success and gives the record's defaults, so returning without an
    // exception does not prove the deletion.
    co_return apiforms::recordRequired(*this, response, nullptr, &ModelRoziziReturn::fromJson);
}
