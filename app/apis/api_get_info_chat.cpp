/*
 * Requests recent chat lines for a programme and returns the JSON reply unparsed, leaving the
 * reading to the caller.
 */
#include "app/apis/api_get_info_chat.h"

#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIGetInfoChat::baseUrl() const
{
    return APIManager::getInfoChat();
}

// All three arguments are int, so the compiler will not notice a swapped pair.
QCoro::Task<APIResponse<QJsonObject>> APIGetInfoChat::getData(int ch, int pid, int station)
{
    const QueryParams params{
        {u"station"_s, QString::number(station)},
        {u"ch"_s, QString::number(ch)},
        {u"pid"_s, QString::number(pid)},
        {u"reqSize"_s, u"40"_s},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}
