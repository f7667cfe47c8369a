/*
 * Fetches the texts a user has sent: getListIfAnswered awaits getData and parses the "My_Text"
 * list, while getList builds on it and always yields a list.
 */
#include "app/apis/api_get_info_my_text.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

QUrl APIGetInfoMyText::baseUrl() const
{
    return APIManager::getInfoMyTextUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIGetInfoMyText::getData(int userNo)
{
    QueryParams params{
        {QStringLiteral("userNo"), QString::number(userNo)},
        {QStringLiteral("protoVer"), QStringLiteral("2")},
    };
    co_return co_await getResponse(getRequest(std::nullopt, std::move(params)), 1);
}

QCoro::Task<QList<ModelMyText>> APIGetInfoMyText::getList(int userNo)
{
    // Do not take an empty list from here as proof that the user has no texts, since a failed call
    // gives the same.
    co_return (co_await getListIfAnswered(userNo)).value_or(QList<ModelMyText>());
}

QCoro::Task<std::optional<QList<ModelMyText>>> APIGetInfoMyText::getListIfAnswered(int userNo)
{
    const APIResponse<QJsonObject> response = co_await getData(userNo);
    // The only place where failure becomes nullopt; getList depends on it.
    if (!response.success)
        co_return std::nullopt;
    co_return apiforms::listOrEmpty(response, "My_Text", &ModelMyText::fromJson);
}
