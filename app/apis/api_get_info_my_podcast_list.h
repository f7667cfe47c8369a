#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_podcast.h"

#include <QList>

#include <optional>

// The podcasts the listener likes.
class APIGetInfoMyPodcastList : public API<>
{
public:
    APIGetInfoMyPodcastList()
        : API(QStringLiteral("APIGetInfoMyPodcastList"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int userNo);
    QCoro::Task<QList<ModelPodcast>> getList(int userNo);
    // The same list, or nothing when the call failed.
    QCoro::Task<std::optional<QList<ModelPodcast>>> getListIfAnswered(int userNo);
};
