/*
 * Fetches one user's attendance standing in one programme: getData sends pid and userNo and
 * returns the raw reply, and getModels awaits it and turns it into a model or an empty optional.
 */
#include "app/apis/api_get_info_attend_my_cnt.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

QUrl APIGetInfoAttendMyCnt::baseUrl() const
{
    return APIManager::getInfoAttendMyCntUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIGetInfoAttendMyCnt::getData(int pid, int userNo)
{
    QueryParams params{
        {QStringLiteral("pid"), QString::number(pid)},
        {QStringLiteral("userNo"), QString::number(userNo)},
        {QStringLiteral("protoVer"), QStringLiteral("2")},
    };
    co_return co_await getResponse(getRequest(std::nullopt, std::move(params)), 1);
}

QCoro::Task<std::optional<ModelAttendMyRank>> APIGetInfoAttendMyCnt::getModels(int pid, int userNo)
{
    const APIResponse<QJsonObject> response = co_await getData(pid, userNo);
    // No list key is named here: nullptr stands where the list requests pass one.
    co_return apiforms::recordOrNone(response, nullptr, &ModelAttendMyRank::fromJson);
}
