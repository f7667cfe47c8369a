/*
 * Holds the request coroutine that the board's list classes inherit; a subclass adds the address
 * through baseUrl and the parsing.
 */
#include "app/apis/api_get_info_from_dj_list_base.h"

using namespace Qt::StringLiterals;

QCoro::Task<APIResponse<QJsonObject>> APIGetInfoFromDJListBase::getData(int ch, int pid, int station)
{
    const QueryParams params{
        {u"station"_s, QString::number(station)},
        {u"ch"_s, QString::number(ch)},
        {u"pid"_s, QString::number(pid)},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}
