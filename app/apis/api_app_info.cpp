/*
 * Requests the application information with one fixed parameter, so the query is the same os=3
 * each time.
 */
#include "app/apis/api_app_info.h"

#include "app/apis/manager_api.h"

QUrl APIAppInfo::baseUrl() const
{
    return APIManager::mainAppInfoUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIAppInfo::getData()
{
    QueryParams params{{QStringLiteral("os"), QStringLiteral("3")}};
    co_return co_await getResponse(getRequest(std::nullopt, std::move(params)), 1);
}
