/*
 * Fetches the podcasts a user likes: getListIfAnswered awaits getData and parses the "MyPodcast"
 * list, and getList wraps it for callers who do not care whether the call failed.
 */
#include "app/apis/api_get_info_my_podcast_list.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIGetInfoMyPodcastList::baseUrl() const
{
    return APIManager::getInfoPodcastLikeListUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIGetInfoMyPodcastList::getData(int userNo)
{
    const QueryParams params{
        {u"userNo"_s, QString::number(userNo)},
        {u"protoVer"_s, u"2"_s},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<QList<ModelPodcast>> APIGetInfoMyPodcastList::getList(int userNo)
{
    // When the optional is empty, value_or puts an empty list in its place, so the failure is lost
    // here.
    co_return (co_await getListIfAnswered(userNo)).value_or(QList<ModelPodcast>());
}

QCoro::Task<std::optional<QList<ModelPodcast>>> APIGetInfoMyPodcastList::getListIfAnswered(int userNo)
{
    const APIResponse<QJsonObject> response = co_await getData(userNo);
    // Leaves before parsing, so nullopt means a failed call and nothing else.
    if (!response.success)
        co_return std::nullopt;
    co_return apiforms::listOrEmpty(response, "MyPodcast", &ModelPodcast::fromJson);
}
