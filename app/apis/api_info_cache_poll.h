#pragma once

#include "app/apis/api_info_cache_by_channel.h"

// The live poll of a channel; the reply object is one ModelPoll.
class APIInfoCachePoll : public APIInfoCacheByChannel
{
public:
    APIInfoCachePoll()
        : APIInfoCacheByChannel(QStringLiteral("APIInfoCachePoll"))
    {
    }
    QUrl baseUrl() const override;
};
