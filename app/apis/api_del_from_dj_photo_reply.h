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

    QCoro::Task<APIResponse<QJsonObject>> getData(int photoID, int replyID, int userNo);
    // Throws APIRequestFailed when the call failed; "SUC" when done.
    QCoro::Task<ModelRoziziReturn> getModel(int photoID, int replyID, int userNo);
};
