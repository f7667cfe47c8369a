#pragma once

#include "app/models/model_podcast.h"

#include <QCoroTask>
#include <QList>

#include <optional>

// The full list of the podcasts recommended to the listener, with their current episodes.
class RoutePodcastRecommendListController
{
public:
    explicit RoutePodcastRecommendListController(QList<ModelPodcast> recommended);

    const QList<ModelPodcast> &recommended() const { return m_recommended; }
    // The current episode data of each recommendation (those whose request gives nothing
    // left out); none when every one failed, which is a failure of the list, not a list
    // without recommendations.
    QCoro::Task<std::optional<QList<ModelPodcast>>> currentEpisodes() const;

private:
    QList<ModelPodcast> m_recommended;
};
