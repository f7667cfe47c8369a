/*
 * Sends both starting and ending a radio programme's subscription through one request; the caller
 * reads the outcome from the raw reply.
 */
#include "app/apis/api_set_info_subscribe_prog.h"

#include "app/apis/manager_api.h"

QUrl APISetInfoSubscribeProg::baseUrl() const
{
    return APIManager::setInfoSubscribeProgUrl();
}

// subscribe is passed on unchecked, so callers must keep to 0 and 1. getData(2, 35, 0, 77) ends
// user 77's subscription to pid 35 on ch 2.
QCoro::Task<APIResponse<QJsonObject>> APISetInfoSubscribeProg::getData(int ch, int pid, int subscribe, int userNo)
{
    QueryParams params{
        {QStringLiteral("userNo"), QString::number(userNo)},
        {QStringLiteral("ch"), QString::number(ch)},
        {QStringLiteral("pid"), QString::number(pid)},
        {QStringLiteral("subscribe"), QString::number(subscribe)},
        {QStringLiteral("protoVer"), QStringLiteral("2")},
    };
    co_return co_await getResponse(getRequest(std::nullopt, std::move(params)), 1);
}
