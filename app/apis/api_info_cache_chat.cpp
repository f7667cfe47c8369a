/*
 * Requests the cached chat of one station and channel and returns the reply unparsed.
 */
#include "app/apis/api_info_cache_chat.h"

#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIInfoCacheChat::baseUrl() const
{
    return APIManager::infoCacheChatUrl();
}

// The channel comes before the station here, though the query lists the station first.
QCoro::Task<APIResponse<QJsonObject>> APIInfoCacheChat::getData(int ch, int station, int retryLimit)
{
    const QueryParams params{
        {u"station"_s, QString::number(station)},
        {u"ch"_s, QString::number(ch)},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params), retryLimit);
}
