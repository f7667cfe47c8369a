/*
 * Fetches the whole event list with a plain GET and parses "VAV_Event" from it.
 */
#include "app/apis/api_get_info_vav_event_list.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

QUrl APIGetInfoVAVEventList::baseUrl() const
{
    return APIManager::getInfoVAVEventUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIGetInfoVAVEventList::getData()
{
    // httpGet takes the address directly, bypassing getRequest, so no query is added here.
    co_return co_await getResponse(httpGet(baseUrl()), 1);
}

QCoro::Task<QList<ModelVavEvent>> APIGetInfoVAVEventList::getList()
{
    const APIResponse<QJsonObject> response = co_await getData();
    co_return apiforms::listRequired(*this, response, "VAV_Event", &ModelVavEvent::fromJson);
}
