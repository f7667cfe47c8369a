#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_rozizi_return.h"

// Deletes the listener's reply under an event. A failed call fails the operation
// (APIRequestFailed).
class APIDelVAVEventReply : public API<>
{
public:
    APIDelVAVEventReply()
        : API(QStringLiteral("APIDelVAVEventReply"))
    {
    }

    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(qint64 eventID, qint64 replyID, int userNo);
    QCoro::Task<ModelRoziziReturn> getModel(qint64 eventID, qint64 replyID, int userNo);
};
