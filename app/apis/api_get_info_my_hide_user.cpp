/*
 * Fetches the users someone has hidden in three layers: getData returns the raw reply,
 * getListIfAnswered parses it or reports failure, and getList turns failure into an empty list.
 */
#include "app/apis/api_get_info_my_hide_user.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

QUrl APIGetInfoMyHideUser::baseUrl() const
{
    return APIManager::getInfoMyHideUserUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIGetInfoMyHideUser::getData(int userNo)
{
    QueryParams params{
        {QStringLiteral("userNo"), QString::number(userNo)},
        {QStringLiteral("protoVer"), QStringLiteral("2")},
    };
    co_return co_await getResponse(getRequest(std::nullopt, std::move(params)), 1);
}

QCoro::Task<QList<ModelBlockedUser>> APIGetInfoMyHideUser::getList(int userNo)
{
    // A failed call looks the same as having hidden nobody; use getListIfAnswered where that
    // matters.
    co_return (co_await getListIfAnswered(userNo)).value_or(QList<ModelBlockedUser>());
}

QCoro::Task<std::optional<QList<ModelBlockedUser>>> APIGetInfoMyHideUser::getListIfAnswered(int userNo)
{
    const APIResponse<QJsonObject> response = co_await getData(userNo);
    // This check must come before the parsing, or a failure could no longer be told from an empty
    // list.
    if (!response.success)
        co_return std::nullopt;
    co_return apiforms::listOrEmpty(response, "HideUser", &ModelBlockedUser::fromJson);
}
