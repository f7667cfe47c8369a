/*
 * Directs the shared view count request to the recommended podcast address.
 */
#include "app/apis/api_add_view_count_podcast_recommend.h"

#include "app/apis/manager_api.h"

QUrl APIAddViewCountPodcastRecommend::baseUrl() const
{
    return APIManager::appActionPodcastRecommendViewCount();
}
