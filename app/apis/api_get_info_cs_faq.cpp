/*
 * Fetches the service's question list: getList awaits getData, whose parameters are all fixed, and
 * converts the "CS_FAQ" list into models.
 */
#include "app/apis/api_get_info_cs_faq.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

QUrl APIGetInfoCSFAQ::baseUrl() const
{
    return APIManager::getInfoCSFAQUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIGetInfoCSFAQ::getData()
{
    QueryParams params{
        {QStringLiteral("appType"), QStringLiteral("1")},
        {QStringLiteral("devType"), QStringLiteral("3")},
    };
    co_return co_await getResponse(getRequest(std::nullopt, std::move(params)), 1);
}

QCoro::Task<QList<ModelCSQuestion>> APIGetInfoCSFAQ::getList()
{
    const APIResponse<QJsonObject> response = co_await getData();
    // *this is used after the await, so the request object must stay alive until the task
    // finishes.
    co_return apiforms::listRequired(*this, response, "CS_FAQ", &ModelCSQuestion::fromJson);
}
