/*
 * Sends the blocked check as a single GET; getModel awaits getData and reads its record from the
 * reply.
 */
#include "app/apis/api_check_me_blocked.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APICheckMeBlocked::baseUrl() const
{
    return APIManager::checkMeBlockedUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APICheckMeBlocked::getData(int ch, int pid, int userNo)
{
    const QueryParams params{
        {u"ch"_s, QString::number(ch)},
        {u"pid"_s, QString::number(pid)},
        {u"userNo"_s, QString::number(userNo)},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<ModelRoziziReturn> APICheckMeBlocked::getModel(int ch, int pid, int userNo)
{
    // The null key reads the record from the whole reply. An empty body counts as success and is
    // read as an empty object, so it does not throw APIRequestFailed.
    co_return apiforms::recordRequired(*this, co_await getData(ch, pid, userNo), nullptr, &ModelRoziziReturn::fromJson);
}
