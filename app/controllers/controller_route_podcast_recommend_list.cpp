/*
 * Fetches current episodes for a fixed list of recommendations and tells a total failure from
 * having had nothing to ask for.
 */
#include "app/controllers/controller_route_podcast_recommend_list.h"

#include "app/managers/manager_auth.h"
#include "app/managers/manager_podcast.h"

RoutePodcastRecommendListController::RoutePodcastRecommendListController(QList<ModelPodcast> recommended)
    : m_recommended(std::move(recommended))
{
}

QCoro::Task<std::optional<QList<ModelPodcast>>> RoutePodcastRecommendListController::currentEpisodes() const
{
    // Read before the call: the screen, and this with it, can be closed meanwhile.
    const bool asked = !m_recommended.isEmpty();
    auto fetching = PodcastManager::fetchEpisode(m_recommended, AuthManager::userNo());
    const QList<ModelPodcast> current = co_await std::move(fetching);
    // Three recommendations with no result give nullopt; one result of three is a success, and an
    // empty input returns an empty list.
    if (current.isEmpty() && asked)
        co_return std::nullopt;
    co_return current;
}
