/*
 * Points the inherited per-channel request at the visible-radio address.
 */
#include "app/apis/api_info_cache_visible_radio.h"

#include "app/apis/manager_api.h"

QUrl APIInfoCacheVisibleRadio::baseUrl() const
{
    return APIManager::infoCacheVisibleRadioUrl();
}
