/*
 * Points the inherited per-channel request at the on-air song address.
 */
#include "app/apis/api_info_cache_onair_song.h"

#include "app/apis/manager_api.h"

QUrl APIInfoCacheOnAirSong::baseUrl() const
{
    return APIManager::infoCacheOnAirSongUrl();
}
