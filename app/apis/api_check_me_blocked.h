#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_rozizi_return.h"

// Asks whether the listener may chat on a programme: the result is "Blocked" when not.
class APICheckMeBlocked : public API<>
{
public:
    APICheckMeBlocked()
        : API(QStringLiteral("APICheckMeBlocked"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int ch, int pid, int userNo);
    // Throws APIRequestFailed when the call failed.
    QCoro::Task<ModelRoziziReturn> getModel(int ch, int pid, int userNo);
};
