#include "app/apis/api_info_cache_visible_radio.h"

#include "app/managers/manager_api.h"

QUrl APIInfoCacheVisibleRadio::baseUrl() const
{
    return APIManager::infoCacheVisibleRadioUrl();
}
