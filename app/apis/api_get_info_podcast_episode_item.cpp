/*
 * Fetches a single podcast episode as seen by one user: getModelsWithUserNo awaits getData and
 * turns the reply into a podcast model or an empty optional.
 */
#include "app/apis/api_get_info_podcast_episode_item.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIGetInfoPodcastEpisodeItem::baseUrl() const
{
    return APIManager::getInfoPodcastEpisodeItemUrl();
}

// The item number comes first and is 64 bits wide, while the programme number is an int. Swapped
// arguments would still convert implicitly and could cut the item number short.
QCoro::Task<APIResponse<QJsonObject>> APIGetInfoPodcastEpisodeItem::getData(qint64 itemID, int progID, int userNo)
{
    const QueryParams params{
        {u"progID"_s, QString::number(progID)},
        {u"itemID"_s, QString::number(itemID)},
        {u"userNo"_s, QString::number(userNo)},
        {u"protoVer"_s, u"2"_s},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<std::optional<ModelPodcast>> APIGetInfoPodcastEpisodeItem::getModelsWithUserNo(qint64 itemID, int progID,
                                                                                           int userNo)
{
    co_return apiforms::recordOrNone(co_await getData(itemID, progID, userNo), nullptr, &ModelPodcast::fromJson);
}
