#include "app/controllers/controller_tile_podcast_program.h"

#include "app/managers/manager_my_data.h"
#include "app/managers/manager_podcast.h"
#include "toolkit/app_context.h"

TilePodcastProgramController::TilePodcastProgramController(const toolkit::AppContext &context)
    : m_myData(&context.get<MyDataManager>())
{
}

MyDataManager &TilePodcastProgramController::myData() const
{
    return *m_myData;
}

bool TilePodcastProgramController::isSubscribed(int progID) const
{
    return m_myData->checkSubscribedPodcasts(progID);
}

QCoro::Task<WriteOutcome> TilePodcastProgramController::setSubscribed(ModelPodcastProgram program, bool on) const
{
    auto request = PodcastManager::setSubscribeProgram(std::move(program), on ? 1 : 0, *m_myData);
    co_return co_await std::move(request);
}
