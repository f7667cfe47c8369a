#pragma once

#include "app/apis/api_info_cache_by_channel.h"

// The visible-radio broadcast of a channel; the reply object is one ModelVisibleRadio.
class APIInfoCacheVisibleRadio : public APIInfoCacheByChannel
{
public:
    APIInfoCacheVisibleRadio()
        : APIInfoCacheByChannel(QStringLiteral("APIInfoCacheVisibleRadio"))
    {
    }
    QUrl baseUrl() const override;
};
