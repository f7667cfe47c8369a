/*
 * Copies the response's success and value into an Answer, leaving both for callers to check.
 */
#include "app/services/app_info_service.h"

#include "app/apis/api_app_info.h"

QCoro::Task<AppInfoService::Answer> AppInfoService::fetch()
{
    APIAppInfo api;
    const APIResponse<QJsonObject> response = co_await api.getData();
    co_return Answer{response.success, response.value};
}
