/*
 * Sends the per-channel GET for its subclasses, each of which supplies the address through
 * baseUrl.
 */
#include "app/apis/api_info_cache_by_channel.h"

QCoro::Task<APIResponse<QJsonObject>> APIInfoCacheByChannel::getData(int ch, int retryLimit)
{
    QueryParams params{{QStringLiteral("ch"), QString::number(ch)}};
    co_return co_await getResponse(getRequest(std::nullopt, std::move(params)), retryLimit);
}
