#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_rozizi_return.h"

// Writes a one-to-one question. appVer is the build number and osVer the first part of the
// system version. A failed call gives the record whose result is "FAIL".
class APIWriteCSQuestion : public API<>
{
public:
    APIWriteCSQuestion()
        : API(QStringLiteral("APIWriteCSQuestion"))
    {
    }

    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int appVer, QString devName, int osVer, QString question, QString title,
                                                  int userNo);
    QCoro::Task<ModelRoziziReturn> getModel(int appVer, QString devName, int osVer, QString question, QString title, int userNo);
};
