/*
 * Answers and changes one programme's subscription through the shared personal data, without
 * keeping a flag of its own that could fall out of step.
 */
#include "app/controllers/controller_tile_podcast_program.h"

#include "app/managers/manager_my_data.h"
#include "app/managers/manager_podcast.h"
#include "toolkit/app_context.h"

TilePodcastProgramController::TilePodcastProgramController(const toolkit::AppContext &context, ModelPodcastProgram program, QObject *parent)
    : ChangeNotifier(parent)
    , m_myData(&context.get<MyDataManager>())
    , m_program(std::move(program))
{
    // Any change of the list emits, even when the answer for this programme stays the same.
    connect(&m_myData->subscribedPodcasts(), &toolkit::ChangeNotifier::changed, this, [this] { Q_EMIT subscriptionChanged(isSubscribed()); });
}

bool TilePodcastProgramController::isSubscribed() const
{
    return m_myData->checkSubscribedPodcasts(m_program.progID);
}

QCoro::Task<WriteOutcome> TilePodcastProgramController::setSubscribed(bool on) const
{
    // The programme is copied into the static coroutine's parameter, so the row may go while the
    // request is still running.
    return sendSubscription(m_program, on, *m_myData);
}

QCoro::Task<WriteOutcome> TilePodcastProgramController::sendSubscription(ModelPodcastProgram program, bool on, MyDataManager &myData)
{
    auto request = PodcastManager::setSubscribeProgram(std::move(program), on ? 1 : 0, myData);
    co_return co_await std::move(request);
}
