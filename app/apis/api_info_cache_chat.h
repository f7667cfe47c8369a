#pragma once

#include "app/apis/api_base.h"

// The chat of the programme on air as the information cache keeps it: {"PID": the
// programme, "Talk": [ModelTalk objects]}. The chat service reads the reply.
class APIInfoCacheChat : public API<>
{
public:
    APIInfoCacheChat()
        : API(QStringLiteral("APIInfoCacheChat"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int ch, int station, int retryLimit = 3);
};
