#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_rozizi_return.h"

// Writes a reply under an event. A failed call fails the operation (APIRequestFailed).
class APIWriteVavEventReply : public API<>
{
public:
    APIWriteVavEventReply()
        : API(QStringLiteral("APIWriteVavEventReply"))
    {
    }

    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(QString comment, QString dispName, qint64 eventID, QString userID, int userNo);
    QCoro::Task<ModelRoziziReturn> getModel(QString comment, QString dispName, qint64 eventID, QString userID, int userNo);
};
