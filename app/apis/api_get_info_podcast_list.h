#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_podcast.h"

#include <optional>

// One page (from 1) of a programme's episodes, each with the listener's like mark, and
// "TotalPage".
class APIGetInfoPodcastList : public API<>
{
public:
    APIGetInfoPodcastList()
        : API(QStringLiteral("APIGetInfoPodcastList"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int page, int progID, int userNo);
    // No podcast when the call failed.
    QCoro::Task<std::optional<ModelPodcast>> getModelsWithMyLike(int page, int progID, int userNo);
};
