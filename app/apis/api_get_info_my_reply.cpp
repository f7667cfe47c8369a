/*
 * Fetches the replies a user has written: getData gets the JSON, getListIfAnswered parses its
 * "My_Reply" list, and getList reduces the outcome to a plain list.
 */
#include "app/apis/api_get_info_my_reply.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

QUrl APIGetInfoMyReply::baseUrl() const
{
    return APIManager::getInfoMyReplyUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIGetInfoMyReply::getData(int userNo)
{
    QueryParams params{
        {QStringLiteral("userNo"), QString::number(userNo)},
        {QStringLiteral("protoVer"), QStringLiteral("2")},
    };
    co_return co_await getResponse(getRequest(std::nullopt, std::move(params)), 1);
}

QCoro::Task<QList<ModelMyReply>> APIGetInfoMyReply::getList(int userNo)
{
    // An empty result here means either no replies or a failed call.
    co_return (co_await getListIfAnswered(userNo)).value_or(QList<ModelMyReply>());
}

QCoro::Task<std::optional<QList<ModelMyReply>>> APIGetInfoMyReply::getListIfAnswered(int userNo)
{
    const APIResponse<QJsonObject> response = co_await getData(userNo);
    // Keeps failure apart from an answered call: a user without replies gets past this line and
    // ends with an empty list, not nullopt.
    if (!response.success)
        co_return std::nullopt;
    co_return apiforms::listOrEmpty(response, "My_Reply", &ModelMyReply::fromJson);
}
