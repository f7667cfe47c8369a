/*
 * Sends a tapped banner's itemID as text to the banner address; a QVariant that cannot convert to
 * text yields an empty value.
 */
#include "app/apis/api_add_view_count_podcast_banner.h"

#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIAddViewCountPodcastBanner::baseUrl() const
{
    return APIManager::appActionPodcastBannerViewCount();
}

QCoro::Task<APIResponse<QJsonObject>> APIAddViewCountPodcastBanner::getData(QVariant itemID)
{
    const QueryParams params{
        {u"itemID"_s, itemID.toString()},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params), 3);
}
