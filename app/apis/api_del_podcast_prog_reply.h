#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_rozizi_return.h"

// Deletes the listener's own reply to a podcast programme.
class APIDelPodcastProgReply : public API<>
{
public:
    APIDelPodcastProgReply()
        : API(QStringLiteral("APIDelPodcastProgReply"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int progID, qint64 replyID, int userNo);
    // Throws APIRequestFailed when the call failed; "SUC" when done.
    QCoro::Task<ModelRoziziReturn> getModel(int progID, qint64 replyID, int userNo);
};
