/*
 * Fetches the recommended podcasts from a fixed address and parses "Podcast_Recommend" into the
 * same model type as the banners.
 */
#include "app/apis/api_info_cache_podcast_recommend.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

QUrl APIInfoCachePodcastRecommend::baseUrl() const
{
    return APIManager::infoCachePodcastRecommendUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIInfoCachePodcastRecommend::getData()
{
    co_return co_await getResponse(httpGet(baseUrl()));
}

QCoro::Task<QList<ModelPodcast>> APIInfoCachePodcastRecommend::getList()
{
    // A failed call is not reported; it gives an empty list.
    co_return apiforms::listOrEmpty(co_await getData(), "Podcast_Recommend", &ModelPodcast::fromJson);
}
