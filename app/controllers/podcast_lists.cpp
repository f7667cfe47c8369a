/*
 * Passes each request on to PodcastService and waits for its answer, adding the signed-in member's
 * number to the episode request only. Exceptions are not caught here and reach the caller.
 */
#include "app/controllers/podcast_lists.h"

#include "app/managers/manager_auth.h"

QCoro::Task<QList<ModelPodcastProgram>> PodcastLists::programs(int category)
{
    auto request = PodcastService::programs(category);
    co_return co_await std::move(request);
}

QCoro::Task<QList<ModelPodcastProgram>> PodcastLists::topPrograms(int category)
{
    auto request = PodcastService::topPrograms(category);
    co_return co_await std::move(request);
}

QCoro::Task<PodcastLists::EpisodePage> PodcastLists::episodes(int page, int progID)
{
    auto request = PodcastService::episodes(page, progID, AuthManager::userNo());
    co_return co_await std::move(request);
}
