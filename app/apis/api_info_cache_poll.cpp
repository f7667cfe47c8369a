/*
 * Points the inherited per-channel request at the live poll address.
 */
#include "app/apis/api_info_cache_poll.h"

#include "app/apis/manager_api.h"

QUrl APIInfoCachePoll::baseUrl() const
{
    return APIManager::infoCachePollUrl();
}
