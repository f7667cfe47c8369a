/*
 * Asks for the offered installer version with headers built for this one call and no query.
 */
#include "app/apis/api_get_info_update_exe.h"

#include "app/apis/manager_api.h"

QUrl APIGetInfoUpdateExe::baseUrl() const
{
    return APIManager::getInfoUpdateExeUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIGetInfoUpdateExe::getData(QString version)
{
    HttpHeaders head{
        {QStringLiteral("Content-Type"), QStringLiteral("application/x-www-form-urlencoded")},
        {QStringLiteral("user-agent"), QStringLiteral("Rozizi/3/") + version + QStringLiteral("/0")},
    };
    co_return co_await getResponse(getRequest(std::move(head)), 1);
}
