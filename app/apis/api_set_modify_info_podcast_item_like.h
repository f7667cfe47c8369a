#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_rozizi_return.h"

// Switches an existing like record of an episode: feel type 0 likes it again, 2 unlikes it.
class APISetModifyInfoPodcastItemLike : public API<>
{
public:
    APISetModifyInfoPodcastItemLike()
        : API(QStringLiteral("APISetModifyInfoPodcastItemLike"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int feelType, qint64 itemID, int userNo);
    // Throws APIRequestFailed when the call failed.
    QCoro::Task<ModelRoziziReturn> getModel(int feelType, qint64 itemID, int userNo);
};
