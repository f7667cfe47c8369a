/*
 * Reaches the events and polls through one API object per call. The two reads return the API's
 * result as it is and let exceptions through, while vote() condenses the raw response into a
 * WriteAnswer read from "Result".
 */
#include "app/services/event_service.h"

#include "app/apis/api_get_info_vav_event_list.h"
#include "app/apis/api_info_cache_poll_count.h"
#include "app/apis/api_set_info_poll_click.h"

QCoro::Task<QList<ModelVavEvent>> EventService::events()
{
    APIGetInfoVAVEventList api;
    co_return co_await api.getList();
}

QCoro::Task<ModelPoll> EventService::pollCounts(int channel)
{
    APIInfoCachePollCount api;
    co_return co_await api.getModel(channel);
}

QCoro::Task<WriteAnswer> EventService::vote(qint64 pollID, int choice, std::optional<int> previous, int userNo)
{
    APISetInfoPollClick api;
    const APIResponse<QJsonObject> response = co_await api.getData(pollID, choice, previous, userNo);
    co_return WriteAnswer::of(response, QStringLiteral("Result"));
}
