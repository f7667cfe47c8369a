/*
 * Requests a user's programme subscriptions by GET and parses them in layers: getData sends,
 * getListIfAnswered keeps failure apart from an empty answer, and getList drops that difference.
 */
#include "app/apis/api_get_info_subscribe_prog.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

QUrl APIGetInfoSubscribeProg::baseUrl() const
{
    return APIManager::getInfoSubscribeProgUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIGetInfoSubscribeProg::getData(int userNo)
{
    QueryParams params{
        {QStringLiteral("userNo"), QString::number(userNo)},
        {QStringLiteral("protoVer"), QStringLiteral("2")},
    };
    co_return co_await getResponse(getRequest(std::nullopt, std::move(params)), 1);
}

QCoro::Task<QList<ModelSubscribeProg>> APIGetInfoSubscribeProg::getList(int userNo)
{
    // value_or replaces nullopt with an empty list, so a caller that would overwrite saved
    // subscriptions with this result cannot see that the request failed.
    co_return (co_await getListIfAnswered(userNo)).value_or(QList<ModelSubscribeProg>());
}

QCoro::Task<std::optional<QList<ModelSubscribeProg>>> APIGetInfoSubscribeProg::getListIfAnswered(int userNo)
{
    const APIResponse<QJsonObject> response = co_await getData(userNo);
    if (!response.success)
        co_return std::nullopt;
    // Reached only after a successful call, so an empty list here never stands for a failed
    // request.
    co_return apiforms::listOrEmpty(response, "Subscribe_Prog", &ModelSubscribeProg::fromJson);
}
