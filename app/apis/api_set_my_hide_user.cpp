/*
 * Sends the request to hide one listener from another and returns the raw reply.
 */
#include "app/apis/api_set_my_hide_user.h"

#include "app/apis/manager_api.h"

QUrl APISetMyHideUser::baseUrl() const
{
    return APIManager::setInfoMyHideUserUrl();
}

// hideUserNo is the listener to hide and userNo the one who hides. Both are int, so swapping them
// compiles and hides the wrong one.
QCoro::Task<APIResponse<QJsonObject>> APISetMyHideUser::getData(QString hideDispName, int hideUserNo, int userNo)
{
    QueryParams params{
        {QStringLiteral("userNo"), QString::number(userNo)},
        {QStringLiteral("hideUserNo"), QString::number(hideUserNo)},
        {QStringLiteral("hideProtoVer"), QStringLiteral("2")},
        {QStringLiteral("hideDispName"), hideDispName},
        {QStringLiteral("protoVer"), QStringLiteral("2")},
    };
    co_return co_await getResponse(getRequest(std::nullopt, std::move(params)), 1);
}
