#pragma once

#include "app/apis/api_info_cache_by_channel.h"

// The new-notice signal of a channel; the reply object is one ModelNotice.
class APIInfoCacheNew : public APIInfoCacheByChannel
{
public:
    APIInfoCacheNew()
        : APIInfoCacheByChannel(QStringLiteral("APIInfoCacheNew"))
    {
    }
    QUrl baseUrl() const override;
};
