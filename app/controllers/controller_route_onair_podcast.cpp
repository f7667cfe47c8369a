/*
 * Supplies the podcast page from two sources: the start-up lists, copied once at construction, and
 * requests made anew at each call. The copies do not follow later changes in the programme data.
 * Nothing fetched is kept here; each result goes straight to the caller.
 */
#include "app/controllers/controller_route_onair_podcast.h"

#include "app/managers/manager_auth.h"
#include "app/managers/manager_podcast.h"
#include "app/managers/manager_program_info_data.h"
#include "app/services/podcast_service.h"
#include "toolkit/app_context.h"

RouteOnairPodcastController::RouteOnairPodcastController(const toolkit::AppContext &context)
{
    const ProgramInfoDataManager &programs = context.get<ProgramInfoDataManager>();
    m_banners = programs.podcastBanners();
    m_recommends = programs.podcastRecommends();
}

QCoro::Task<QList<ModelPodcast>> RouteOnairPodcastController::currentEpisodes(std::optional<QList<ModelPodcast>> podcasts) const
{
    // The member's number is read at each call, so a sign-in after construction counts.
    auto fetching = PodcastManager::fetchEpisode(std::move(podcasts), AuthManager::userNo());
    co_return co_await std::move(fetching);
}

QCoro::Task<std::optional<QList<ModelPodcastProgram>>> RouteOnairPodcastController::topPrograms(int category) const
{
    std::optional<QList<ModelPodcastProgram>> programs;
    try {
        auto request = PodcastService::topPrograms(category);
        programs = co_await std::move(request);
    } catch (...) {
        // A failed request becomes an empty optional, so the caller sees no exception from it.
        programs.reset();
    }
    if (programs) {
        // The section's tiles subscribe under the category they stand in.
        for (ModelPodcastProgram &program : *programs)
            program.category = category;
    }
    co_return programs;
}
