/*
 * Sends one advertisement event as text fields, with appType and deviceType fixed here.
 */
#include "app/apis/api_reg_adver_action.h"

#include "app/apis/manager_api.h"

QUrl APIRegAdverAction::baseUrl() const
{
    return APIManager::appActionAdver();
}

// action and userNo are both int, so swapping them still compiles. A click with nobody signed in
// is getData(1, adverID, 0).
QCoro::Task<APIResponse<QJsonObject>> APIRegAdverAction::getData(int action, qint64 adverID, int userNo)
{
    QueryParams params{
        {QStringLiteral("userNo"), QString::number(userNo)},
        {QStringLiteral("adverID"), QString::number(adverID)},
        {QStringLiteral("appType"), QStringLiteral("1")},
        {QStringLiteral("deviceType"), QStringLiteral("3")},
        {QStringLiteral("action"), QString::number(action)},
    };
    co_return co_await getResponse(getRequest(std::nullopt, std::move(params)), 3);
}
