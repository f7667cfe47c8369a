/*
 * Fetches a channel's cached day and parses it into programmes, accepting a failed call or an
 * empty object as a day without entries.
 */
#include "app/apis/api_info_cache_program.h"

#include "app/apis/manager_api.h"

QUrl APIInfoCacheProgram::baseUrl() const
{
    return APIManager::infoCacheProgramUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIInfoCacheProgram::getData(int ch, int station)
{
    QueryParams params{{QStringLiteral("ch"), QString::number(ch)}, {QStringLiteral("station"), QString::number(station)}};
    co_return co_await getResponse(getRequest(std::nullopt, std::move(params)), 1);
}

QCoro::Task<QList<ModelProgram>> APIInfoCacheProgram::getList(int ch, int station)
{
    const auto response = co_await getData(ch, station);
    // The isEmpty test keeps an empty object away from listFromJson, which needs the list to be
    // there; the test on value must come before it.
    if (!response.success || !response.value || response.value->isEmpty())
        co_return QList<ModelProgram>{};
    co_return ModelProgram::listFromJson(response.value->value(QStringLiteral("ProgramList")), ch, station);
}
