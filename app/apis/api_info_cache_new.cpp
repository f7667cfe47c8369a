#include "app/apis/api_info_cache_new.h"

#include "app/managers/manager_api.h"

QUrl APIInfoCacheNew::baseUrl() const
{
    return APIManager::infoCacheNewUrl();
}
