/*
 * Directs the shared view count request to the FAQ address.
 */
#include "app/apis/api_add_view_count_faq.h"

#include "app/apis/manager_api.h"

QUrl APIAddViewCountFAQ::baseUrl() const
{
    return APIManager::appActionFAQViewCount();
}
