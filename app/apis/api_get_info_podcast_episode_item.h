#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_podcast.h"

#include <optional>

// One episode of a programme.
class APIGetInfoPodcastEpisodeItem : public API<>
{
public:
    APIGetInfoPodcastEpisodeItem()
        : API(QStringLiteral("APIGetInfoPodcastEpisodeItem"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(qint64 itemID, int progID, int userNo);
    // No podcast when the call failed.
    QCoro::Task<std::optional<ModelPodcast>> getModelsWithUserNo(qint64 itemID, int progID, int userNo);
};
