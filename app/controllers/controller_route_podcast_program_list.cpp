#include "app/controllers/controller_route_podcast_program_list.h"

#include "app/services/podcast_service.h"

RoutePodcastProgramListController::RoutePodcastProgramListController(int category)
    : m_category(category)
{
}

QCoro::Task<QList<ModelPodcastProgram>> RoutePodcastProgramListController::programs() const
{
    // Read before the call: the screen, and this with it, can be closed meanwhile.
    const int category = m_category;
    auto request = PodcastService::programs(category);
    QList<ModelPodcastProgram> programs = co_await std::move(request);
    for (ModelPodcastProgram &program : programs)
        program.category = category;
    co_return programs;
}
