#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_rozizi_return.h"

// Records that the listener likes an episode: "SUC", or "DUP" when a like record exists
// already (then switch it with APISetModifyInfoPodcastItemLike).
class APISetInfoPodcastItemFeel : public API<>
{
public:
    APISetInfoPodcastItemFeel()
        : API(QStringLiteral("APISetInfoPodcastItemFeel"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(qint64 itemID, int userNo);
    // Throws APIRequestFailed when the call failed.
    QCoro::Task<ModelRoziziReturn> getModel(qint64 itemID, int userNo);
};
