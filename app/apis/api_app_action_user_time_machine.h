#pragma once

#include "app/apis/api_base.h"

// Live playback entered time-shift.
// Sent without waiting through apireport::send; nobody reads the reply.
class APIAppActionUserTimeMachine : public API<>
{
public:
    APIAppActionUserTimeMachine()
        : API(QStringLiteral("APIAppActionUserTimeMachine"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int ch, int pid, int userNo);
};
