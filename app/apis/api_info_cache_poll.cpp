#include "app/apis/api_info_cache_poll.h"

#include "app/managers/manager_api.h"

QUrl APIInfoCachePoll::baseUrl() const
{
    return APIManager::infoCachePollUrl();
}
