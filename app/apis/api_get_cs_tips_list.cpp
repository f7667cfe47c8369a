/*
 * Fetches the usage tips with a fixed query that does not depend on the listener, then converts
 * them to a list of records.
 */
#include "app/apis/api_get_cs_tips_list.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

QUrl APIGetCSTipsList::baseUrl() const
{
    return APIManager::getInfoCSTipsUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIGetCSTipsList::getData()
{
    QueryParams params{
        {QStringLiteral("appType"), QStringLiteral("1")},
        {QStringLiteral("devType"), QStringLiteral("3")},
    };
    co_return co_await getResponse(getRequest(std::nullopt, std::move(params)), 1);
}

QCoro::Task<QList<ModelCSQuestion>> APIGetCSTipsList::getList()
{
    const APIResponse<QJsonObject> response = co_await getData();
    // A reply without "VAV_Tips" gives an empty list, whereas a failed call throws, so callers can
    // tell the two apart.
    co_return apiforms::listRequired(*this, response, "VAV_Tips", &ModelCSQuestion::fromJson);
}
