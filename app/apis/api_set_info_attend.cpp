/*
 * Sends the check-in as text fields and hands back the raw reply, leaving the caller to tell a new
 * check-in from a repeated one.
 */
#include "app/apis/api_set_info_attend.h"

#include "app/apis/manager_api.h"

QUrl APISetInfoAttend::baseUrl() const
{
    return APIManager::setInfoAttendUrl();
}

// The parameters do not follow the order of the request's fields. gender, pid, resiZone and userNo
// are all int, so a swapped pair compiles and sends wrong data.
QCoro::Task<APIResponse<QJsonObject>> APISetInfoAttend::getData(QString dispName, int gender, int pid, QString resiName,
                                                                int resiZone, QString userID, int userNo)
{
    QueryParams params{
        {QStringLiteral("pid"), QString::number(pid)},
        {QStringLiteral("userNo"), QString::number(userNo)},
        {QStringLiteral("protoVer"), QStringLiteral("2")},
        {QStringLiteral("devType"), QStringLiteral("1")},
        {QStringLiteral("userID"), userID},
        {QStringLiteral("dispName"), dispName},
        {QStringLiteral("gender"), QString::number(gender)},
        {QStringLiteral("resiZone"), QString::number(resiZone)},
        {QStringLiteral("resiName"), resiName},
    };
    co_return co_await getResponse(getRequest(std::nullopt, std::move(params)), 1);
}
