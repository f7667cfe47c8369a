#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_program.h"

#include <QList>

// The programme on air on a channel and the one after it.
class APIInfoCacheProgNow : public API<>
{
public:
    APIInfoCacheProgNow()
        : API(QStringLiteral("APIInfoCacheProgNow"))
    {
    }
    QUrl baseUrl() const override;

    // The retry limit only reaches getResponse (one attempt).
    QCoro::Task<APIResponse<QJsonObject>> getData(int ch, int station, int retryLimit = 3);
    // "ProgramList", each programme carrying the requested channel and station. A failed
    // call fails (APIRequestFailed); a reply without the list fails (JsonTypeError).
    QCoro::Task<QList<ModelProgram>> getList(int ch, int station);
};
