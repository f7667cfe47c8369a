/*
 * Sends a like for one episode and offers the reply either raw, through getData, or as a record,
 * through getModel, which builds on it.
 */
#include "app/apis/api_set_info_podcast_item_feel.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APISetInfoPodcastItemFeel::baseUrl() const
{
    return APIManager::setInfoPodcastItemFeelUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APISetInfoPodcastItemFeel::getData(qint64 itemID, int userNo)
{
    // feelType is fixed at 0, the same value APISetModifyInfoPodcastItemLike uses for a like.
    const QueryParams params{
        {u"itemID"_s, QString::number(itemID)},
        {u"userNo"_s, QString::number(userNo)},
        {u"feelType"_s, u"0"_s},
        {u"protoVer"_s, u"2"_s},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<ModelRoziziReturn> APISetInfoPodcastItemFeel::getModel(qint64 itemID, int userNo)
{
    // The endpoint is used again after the reply arrives, so it must outlive the call.
    co_return apiforms::recordRequired(*this, co_await getData(itemID, userNo), nullptr, &ModelRoziziReturn::fromJson);
}
