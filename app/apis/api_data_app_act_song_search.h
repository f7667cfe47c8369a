#pragma once

#include "app/apis/api_data_app_act_channel_base.h"

// A song was picked from the song-request panel's search results.
class APIDataAppActSongSearch : public APIDataAppActChannelBase
{
public:
    APIDataAppActSongSearch()
        : APIDataAppActChannelBase(QStringLiteral("APIDataAppActSongSearch"))
    {
    }
    QUrl baseUrl() const override;
};
