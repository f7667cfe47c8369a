/*
 * Declares a request without parameters: getData returns the raw reply and getList turns it into
 * podcast models.
 */
#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_podcast.h"

#include <QList>

// The recommended podcasts of the podcast tab.
class APIInfoCachePodcastRecommend : public API<>
{
public:
    APIInfoCachePodcastRecommend()
        : API(QStringLiteral("APIInfoCachePodcastRecommend"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData();
    // Empty when the call failed.
    QCoro::Task<QList<ModelPodcast>> getList();
};
