/*
 * Directs the shared view count request to the tips address.
 */
#include "app/apis/api_add_view_count_tips.h"

#include "app/apis/manager_api.h"

QUrl APIAddViewCountTips::baseUrl() const
{
    return APIManager::appActionTipsViewCount();
}
