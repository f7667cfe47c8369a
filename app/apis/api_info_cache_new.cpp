/*
 * Points the inherited per-channel request at the new-notice address.
 */
#include "app/apis/api_info_cache_new.h"

#include "app/apis/manager_api.h"

QUrl APIInfoCacheNew::baseUrl() const
{
    return APIManager::infoCacheNewUrl();
}
