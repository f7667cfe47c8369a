#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_program.h"

#include <QList>

// A channel's whole day as the information cache keeps it.
class APIInfoCacheProgram : public API<>
{
public:
    APIInfoCacheProgram()
        : API(QStringLiteral("APIInfoCacheProgram"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int ch, int station);
    // "ProgramList", each programme carrying the requested channel and station. Empty when
    // the call failed or the reply is an empty object; any other reply must hold the list.
    QCoro::Task<QList<ModelProgram>> getList(int ch, int station);
};
