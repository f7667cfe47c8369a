/*
 * Fetches the replies to one podcast episode: getList passes its arguments to getData and converts
 * the "Podcast_Item_Reply" list into reply models.
 */
#include "app/apis/api_get_info_podcast_item_reply.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIGetInfoPodcastItemReply::baseUrl() const
{
    return APIManager::getInfoPodcastItemReplyUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIGetInfoPodcastItemReply::getData(qint64 itemID, std::optional<int> reqSize)
{
    // The default applies only when reqSize is absent: nullopt sends 40 and 10 sends 10, but an
    // explicit 0 is sent as 0.
    const QueryParams params{
        {u"reqSize"_s, QString::number(reqSize.value_or(40))},
        {u"itemID"_s, QString::number(itemID)},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<QList<ModelReply>> APIGetInfoPodcastItemReply::getList(qint64 itemID, std::optional<int> reqSize)
{
    co_return apiforms::listOrEmpty(co_await getData(itemID, reqSize), "Podcast_Item_Reply", &ModelReply::fromJson);
}
