/*
 * Sends the request to show a hidden listener again and hands back the undecoded response.
 */
#include "app/apis/api_del_my_hide_user.h"

#include "app/apis/manager_api.h"

QUrl APIDelMyHideUser::baseUrl() const
{
    return APIManager::delMyHideUserUrl();
}

// A failed call does not throw here: it comes back with success false and an error type, so check
// that before reading "Result".
QCoro::Task<APIResponse<QJsonObject>> APIDelMyHideUser::getData(int hideUserNo, int userNo)
{
    QueryParams params{
        {QStringLiteral("userNo"), QString::number(userNo)},
        {QStringLiteral("hideUserNo"), QString::number(hideUserNo)},
        {QStringLiteral("hideProtoVer"), QStringLiteral("2")},
        {QStringLiteral("protoVer"), QStringLiteral("2")},
    };
    co_return co_await getResponse(getRequest(std::nullopt, std::move(params)), 1);
}
