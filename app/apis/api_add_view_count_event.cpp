#include "app/apis/api_add_view_count_event.h"

#include "app/managers/manager_api.h"

QUrl APIAddViewCountEvent::baseUrl() const
{
    return APIManager::appActionEventViewCount();
}
