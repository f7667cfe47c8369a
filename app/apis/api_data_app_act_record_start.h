/*
 * Adds only a log tag and an address to the channel report; the query is inherited.
 */
#pragma once

#include "app/apis/api_data_app_act_channel_base.h"

// A recording started.
class APIDataAppActRecordStart : public APIDataAppActChannelBase
{
public:
    APIDataAppActRecordStart()
        : APIDataAppActChannelBase(QStringLiteral("APIDataAppActRecordStart"))
    {
    }
    QUrl baseUrl() const override;
};
