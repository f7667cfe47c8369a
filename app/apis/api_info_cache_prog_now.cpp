/*
 * Fetches the current programmes of one channel and station; getList treats a failed call as an
 * error instead of an empty list.
 */
#include "app/apis/api_info_cache_prog_now.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

QUrl APIInfoCacheProgNow::baseUrl() const
{
    return APIManager::infoCacheProgNowUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIInfoCacheProgNow::getData(int ch, int station, int retryLimit)
{
    QueryParams params{{QStringLiteral("station"), QString::number(station)}, {QStringLiteral("ch"), QString::number(ch)}};
    co_return co_await getResponse(getRequest(std::nullopt, std::move(params)), retryLimit);
}

QCoro::Task<QList<ModelProgram>> APIInfoCacheProgNow::getList(int ch, int station)
{
    const auto response = co_await getData(ch, station);
    // requireValue throws before the lookup when the call failed. The channel and station come
    // from the arguments, not from the reply.
    co_return ModelProgram::listFromJson(apiforms::requireValue(*this, response).value(QStringLiteral("ProgramList")), ch,
                                         station);
}
