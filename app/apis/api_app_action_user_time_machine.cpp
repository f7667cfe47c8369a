/*
 * Reports the user, channel and programme as query parameters, next to a fixed devType of 3 and
 * protoVer of 2.
 */
#include "app/apis/api_app_action_user_time_machine.h"

#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIAppActionUserTimeMachine::baseUrl() const
{
    return APIManager::appActionUserTimeMachine();
}

// Three ints in a row: the user number comes last here although it is sent first.
QCoro::Task<APIResponse<QJsonObject>> APIAppActionUserTimeMachine::getData(int ch, int pid, int userNo)
{
    const QueryParams params{
        {u"userNo"_s, QString::number(userNo)},
        {u"devType"_s, u"3"_s},
        {u"ch"_s, QString::number(ch)},
        {u"pid"_s, QString::number(pid)},
        {u"protoVer"_s, u"2"_s},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params), 3);
}
