/*
 * Changes the feel type of an episode's existing like record, with getData giving the raw reply
 * and getModel the record made from it.
 */
#include "app/apis/api_set_modify_info_podcast_item_like.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APISetModifyInfoPodcastItemLike::baseUrl() const
{
    return APIManager::setModifyInfoPodcastItemLikeUrl();
}

// feelType comes first, before the identifiers, and is not checked: getData(2, 900, 77) takes back
// user 77's like of episode 900.
QCoro::Task<APIResponse<QJsonObject>> APISetModifyInfoPodcastItemLike::getData(int feelType, qint64 itemID, int userNo)
{
    const QueryParams params{
        {u"itemID"_s, QString::number(itemID)},
        {u"userNo"_s, QString::number(userNo)},
        {u"feelType"_s, QString::number(feelType)},
        {u"protoVer"_s, u"2"_s},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<ModelRoziziReturn> APISetModifyInfoPodcastItemLike::getModel(int feelType, qint64 itemID, int userNo)
{
    const APIResponse<QJsonObject> response = co_await getData(feelType, itemID, userNo);
    // A failed call throws here instead of giving a record. The endpoint is still needed at this
    // point, after the wait, so it must stay alive until then.
    co_return apiforms::recordRequired(*this, response, nullptr, &ModelRoziziReturn::fromJson);
}
