#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_rozizi_return.h"

// Deletes the listener's own text of a "to DJ" board.
class APIDelToDJItem : public API<>
{
public:
    APIDelToDJItem()
        : API(QStringLiteral("APIDelToDJItem"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(qint64 textID, int userNo);
    // A failed call gives the empty result.
    QCoro::Task<ModelRoziziReturn> getModel(qint64 textID, int userNo);
};
