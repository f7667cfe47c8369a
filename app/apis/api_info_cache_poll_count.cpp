/*
 * Reads a channel's vote counts through the inherited request into one ModelPoll.
 */
#include "app/apis/api_info_cache_poll_count.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

QUrl APIInfoCachePollCount::baseUrl() const
{
    return APIManager::infoCachePollCountUrl();
}

QCoro::Task<ModelPoll> APIInfoCachePollCount::getModel(int ch)
{
    const auto response = co_await getData(ch);
    // nullptr stands where a key would go, because the record is not nested.
    co_return apiforms::recordRequired(*this, response, nullptr, &ModelPoll::fromJson);
}
