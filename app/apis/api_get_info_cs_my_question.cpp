/*
 * Fetches the questions one user has sent in: getList awaits getData and converts "My_CS_List"
 * into the same model type that the FAQ request uses.
 */
#include "app/apis/api_get_info_cs_my_question.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

QUrl APIGetInfoCSMyQuestion::baseUrl() const
{
    return APIManager::getInfoCSMyQuestionUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIGetInfoCSMyQuestion::getData(int userNo)
{
    QueryParams params{
        {QStringLiteral("appType"), QStringLiteral("1")},
        {QStringLiteral("userNo"), QString::number(userNo)},
        {QStringLiteral("protoVer"), QStringLiteral("2")},
    };
    co_return co_await getResponse(getRequest(std::nullopt, std::move(params)), 1);
}

QCoro::Task<QList<ModelCSQuestion>> APIGetInfoCSMyQuestion::getList(int userNo)
{
    const APIResponse<QJsonObject> response = co_await getData(userNo);
    // This goes through listRequired, not listOrEmpty, so a caller must be ready for an exception
    // as well as a list.
    co_return apiforms::listRequired(*this, response, "My_CS_List", &ModelCSQuestion::fromJson);
}
