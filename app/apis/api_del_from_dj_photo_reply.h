#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_rozizi_return.h"

// Deletes the listener's own reply to a "from DJ" photo.
class APIDelFromDJPhotoReply : public API<>
{
public:
    APIDelFromDJPhotoReply()
        : API(QStringLiteral("APIDelFromDJPhotoReply"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(qint64 photoID, qint64 replyID, int userNo);
    // Throws APIRequestFailed when the call failed; "SUC" when done.
    QCoro::Task<ModelRoziziReturn> getModel(qint64 photoID, qint64 replyID, int userNo);
};
