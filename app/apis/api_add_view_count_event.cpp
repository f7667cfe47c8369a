/*
 * Directs the shared view count request to the event address.
 */
#include "app/apis/api_add_view_count_event.h"

#include "app/apis/manager_api.h"

QUrl APIAddViewCountEvent::baseUrl() const
{
    return APIManager::appActionEventViewCount();
}
