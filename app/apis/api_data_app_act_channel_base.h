#pragma once

#include "app/apis/api_base.h"

// An action on the programme of a channel, counted by the statistics server; each subclass
// counts on its own address.
// Sent without waiting through apireport::send; nobody reads the reply.
class APIDataAppActChannelBase : public API<>
{
public:
    explicit APIDataAppActChannelBase(QString tag)
        : API(std::move(tag))
    {
    }

    QCoro::Task<APIResponse<QJsonObject>> getData(int ch, int pid, int userNo);
};
