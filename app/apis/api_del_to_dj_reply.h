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

    QCoro::Task<APIResponse<QJsonObject>> getData(int textID, int replyID, int userNo);
    // Throws APIRequestFailed when the call failed; "SUC" when done.
    QCoro::Task<ModelRoziziReturn> getModel(int textID, int replyID, int userNo);
};
