/*
 * Deletes a reply to a podcast episode with one GET; getModel awaits getData and reads the record
 * from the whole reply.
 */
#include "app/apis/api_del_podcast_item_reply.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIDelPodcastItemReply::baseUrl() const
{
    return APIManager::delPodcastItemReplyUrl();
}

// The episode comes first and the reply second, both qint64, so a swapped pair compiles and sends
// the wrong ids.
QCoro::Task<APIResponse<QJsonObject>> APIDelPodcastItemReply::getData(qint64 itemID, qint64 replyID, int userNo)
{
    const QueryParams params{
        {u"itemID"_s, QString::number(itemID)},
        {u"replyID"_s, QString::number(replyID)},
        {u"userNo"_s, QString::number(userNo)},
        {u"protoVer"_s, u"2"_s},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<ModelRoziziReturn> APIDelPodcastItemReply::getModel(qint64 itemID, qint64 replyID, int userNo)
{
    const APIResponse<QJsonObject> response = co_await getData(itemID, replyID, userNo);
    // A timeout or HTTP error becomes APIRequestFailed here, carrying the response's error type.
    co_return apiforms::recordRequired(*this, response, nullptr, &ModelRoziziReturn::fromJson);
}
