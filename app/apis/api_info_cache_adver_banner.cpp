/*
 * Fetches the banners for one screen: getData sends adverType as the only query value and getList
 * parses the reply.
 */
#include "app/apis/api_info_cache_adver_banner.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

QUrl APIInfoCacheAdverBanner::baseUrl() const
{
    return APIManager::infoCacheAdverBannerUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIInfoCacheAdverBanner::getData(int adverType)
{
    QueryParams params{{QStringLiteral("adverType"), QString::number(adverType)}};
    co_return co_await getResponse(getRequest(std::nullopt, std::move(params)), 3);
}

QCoro::Task<QList<ModelSubBanner>> APIInfoCacheAdverBanner::getList(int adverType)
{
    const auto response = co_await getData(adverType);
    // A screen without banners and a failed call both give an empty list, so the caller needs no
    // error path.
    co_return apiforms::listOrEmpty(response, "Banner", &ModelSubBanner::fromJson);
}
