/*
 * Declares a request without parameters whose raw reply getData returns and whose podcasts getList
 * parses.
 */
#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_podcast.h"

#include <QList>

// The banners of the podcast tab.
class APIInfoCachePodcastBanner : public API<>
{
public:
    APIInfoCachePodcastBanner()
        : API(QStringLiteral("APIInfoCachePodcastBanner"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData();
    // Empty when the call failed.
    QCoro::Task<QList<ModelPodcast>> getList();
};
