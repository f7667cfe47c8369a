/*
 * Adds an address and a parsed banner list to the shared per-channel request.
 */
#include "app/apis/api_info_cache_adver_term_sub_banner.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

QUrl APIInfoCacheAdverTermSubBanner::baseUrl() const
{
    return APIManager::infoCacheAdverTermSubBannerUrl();
}

QCoro::Task<QList<ModelSubBanner>> APIInfoCacheAdverTermSubBanner::getList(int ch)
{
    // getData is inherited and runs with its default retry limit of 3.
    const auto response = co_await getData(ch);
    co_return apiforms::listOrEmpty(response, "SubBanner", &ModelSubBanner::fromJson);
}
