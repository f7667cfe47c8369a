/*
 * Fetches a user's attendance entries over all programmes: getList awaits the raw reply of getData
 * and converts its "Prog_Attend" list into models.
 */
#include "app/apis/api_get_info_attend_prog_all.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

QUrl APIGetInfoAttendProgAll::baseUrl() const
{
    return APIManager::getInfoAttendProgAllUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIGetInfoAttendProgAll::getData(int userNo)
{
    QueryParams params{
        {QStringLiteral("userNo"), QString::number(userNo)},
        {QStringLiteral("protoVer"), QStringLiteral("2")},
    };
    co_return co_await getResponse(getRequest(std::nullopt, std::move(params)), 1);
}

QCoro::Task<QList<ModelMyAttend>> APIGetInfoAttendProgAll::getList(int userNo)
{
    const APIResponse<QJsonObject> response = co_await getData(userNo);
    // The plain list carries no success flag; a caller who needs one has to look at the response
    // from getData.
    co_return apiforms::listOrEmpty(response, "Prog_Attend", &ModelMyAttend::fromJson);
}
