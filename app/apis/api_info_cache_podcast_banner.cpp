/*
 * Fetches the podcast banners from a fixed address and parses "Podcast_Banner" into podcast
 * models.
 */
#include "app/apis/api_info_cache_podcast_banner.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

QUrl APIInfoCachePodcastBanner::baseUrl() const
{
    return APIManager::infoCachePodcastBannerUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIInfoCachePodcastBanner::getData()
{
    // The address goes out as it is, without getRequest adding a query.
    co_return co_await getResponse(httpGet(baseUrl()));
}

QCoro::Task<QList<ModelPodcast>> APIInfoCachePodcastBanner::getList()
{
    co_return apiforms::listOrEmpty(co_await getData(), "Podcast_Banner", &ModelPodcast::fromJson);
}
