/*
 * Fetches the ranking list of one programme's attendance: getModels awaits getData and converts
 * the "Prog_Attend_Top100" list of the reply into models.
 */
#include "app/apis/api_get_info_attend_top100.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

QUrl APIGetInfoAttendTop100::baseUrl() const
{
    return APIManager::getInfoAttendTop100Url();
}

QCoro::Task<APIResponse<QJsonObject>> APIGetInfoAttendTop100::getData(int pid)
{
    // Only the programme number is put in, so the ranking is requested without saying which user
    // asks.
    QueryParams params{
        {QStringLiteral("pid"), QString::number(pid)},
    };
    co_return co_await getResponse(getRequest(std::nullopt, std::move(params)), 1);
}

QCoro::Task<QList<ModelAttendUserRank>> APIGetInfoAttendTop100::getModels(int pid)
{
    const APIResponse<QJsonObject> response = co_await getData(pid);
    co_return apiforms::listOrEmpty(response, "Prog_Attend_Top100", &ModelAttendUserRank::fromJson);
}
