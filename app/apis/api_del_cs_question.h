#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_rozizi_return.h"

// Deletes one of the listener's questions. A failed call fails the operation
// (APIRequestFailed).
class APIDelCSQuestion : public API<>
{
public:
    APIDelCSQuestion()
        : API(QStringLiteral("APIDelCSQuestion"))
    {
    }

    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(qint64 itemID, int userNo);
    QCoro::Task<ModelRoziziReturn> getModel(qint64 itemID, int userNo);
};
