#pragma once

#include "app/apis/api_base.h"

// The heartbeat sent periodically while a programme plays.
// Sent without waiting through apireport::send; nobody reads the reply.
class APIHeartBeat : public API<>
{
public:
    APIHeartBeat()
        : API(QStringLiteral("APIHeartBeat"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int appVer, int listenCH, int listenPID, int osVer, int pause,
                                                  int userDevID, int userNo);
};
