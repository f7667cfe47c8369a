#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_rozizi_return.h"

// Deletes the listener's own reply to a "to DJ" text.
class APIDelToDJReply : public API<>
{
public:
    APIDelToDJReply()
        : API(QStringLiteral("APIDelToDJReply"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(qint64 textID, qint64 replyID, int userNo);
    // Throws APIRequestFailed when the call failed; "SUC" when done.
    QCoro::Task<ModelRoziziReturn> getModel(qint64 textID, qint64 replyID, int userNo);
};
