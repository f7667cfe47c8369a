#pragma once

#include "app/apis/api_info_cache_by_channel.h"

// The song on air on a channel; the reply object is one ModelSong.
class APIInfoCacheOnAirSong : public APIInfoCacheByChannel
{
public:
    APIInfoCacheOnAirSong()
        : APIInfoCacheByChannel(QStringLiteral("APIInfoCacheOnAirSong"))
    {
    }
    QUrl baseUrl() const override;
};
