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

    QCoro::Task<APIResponse<QJsonObject>> getData(int itemID, int userNo);
    QCoro::Task<ModelRoziziReturn> getModel(int itemID, int userNo);
};
