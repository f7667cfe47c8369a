#pragma once

#include "app/models/model_podcast.h"

#include <QCoroTask>
#include <QList>

#include <optional>

namespace toolkit {
class AppContext;
}

// The data of the on-air screen's podcast page: the featured and the recommended podcasts
// loaded at start-up, the current episode of the banner's and the recommended podcasts, and
// the leading programmes of each category section.
class RouteOnairPodcastController
{
public:
    // Reads the start-up lists (required) from context.
    explicit RouteOnairPodcastController(const toolkit::AppContext &context);

    // The featured podcasts of the banner and those recommended to the listener, as loaded
    // at start-up (none when they could not be had).
    const std::optional<QList<ModelPodcast>> &banners() const { return m_banners; }
    const std::optional<QList<ModelPodcast>> &recommends() const { return m_recommends; }
    // The current episode data of each podcast with the listener's marks; a podcast without
    // an episode, or whose request gives nothing, is left out (so none when every one failed).
    QCoro::Task<QList<ModelPodcast>> currentEpisodes(std::optional<QList<ModelPodcast>> podcasts) const;
    // The five most listened programmes of a category, each marked as of that category; none
    // when the call failed.
    QCoro::Task<std::optional<QList<ModelPodcastProgram>>> topPrograms(int category) const;

private:
    std::optional<QList<ModelPodcast>> m_banners;
    std::optional<QList<ModelPodcast>> m_recommends;
};
