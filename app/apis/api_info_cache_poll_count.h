#pragma once

#include "app/apis/api_info_cache_by_channel.h"
#include "app/models/model_poll.h"

// The current vote counts of a channel's live poll.
class APIInfoCachePollCount : public APIInfoCacheByChannel
{
public:
    APIInfoCachePollCount()
        : APIInfoCacheByChannel(QStringLiteral("APIInfoCachePollCount"))
    {
    }
    QUrl baseUrl() const override;

    // The whole reply is the poll; a failed call fails (APIRequestFailed).
    QCoro::Task<ModelPoll> getModel(int ch);
};
