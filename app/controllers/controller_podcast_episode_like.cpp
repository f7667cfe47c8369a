/*
 * Passes an episode's like questions and requests on to two services and keeps no like state of
 * its own. Reading goes to the personal data, writing to the podcast service, and both coroutines
 * return the service's answer unchanged.
 */
#include "app/controllers/controller_podcast_episode_like.h"

#include "app/managers/manager_my_data.h"
#include "app/managers/manager_podcast.h"
#include "toolkit/app_context.h"

PodcastEpisodeLikeController::PodcastEpisodeLikeController(const toolkit::AppContext &context)
    : m_myData(&context.get<MyDataManager>())
    , m_podcasts(&context.get<PodcastManager>())
{
}

const KeptList<ModelPodcast> &PodcastEpisodeLikeController::likedPodcasts() const
{
    return m_myData->likedPodcasts();
}

bool PodcastEpisodeLikeController::isBusy() const
{
    // A podcast service that has gone counts as not busy.
    return m_podcasts && m_podcasts->likeBusy();
}

QCoro::Task<bool> PodcastEpisodeLikeController::isLiked(qint64 itemID) const
{
    // The holder may go while the answer is awaited: nothing of this object is used after it.
    MyDataManager *myData = m_myData;
    if (!myData)
        co_return false;
    auto asking = myData->matchMyLikePodcastList(itemID);
    const bool liked = co_await std::move(asking);
    co_return liked;
}

QCoro::Task<WriteOutcome> PodcastEpisodeLikeController::toggle(bool likedNow, ModelPodcastProgram program, ModelPodcastEpisode episode) const
{
    // As in isLiked, the pointer is copied out first, so no member is read once the request is
    // awaited.
    PodcastManager *podcasts = m_podcasts;
    if (!podcasts)
        co_return WriteOutcome::refused;
    // The records are this coroutine's own copies, so they can be moved on.
    auto liking = podcasts->onClickLikeBtn(likedNow, std::move(program), std::move(episode));
    co_return co_await std::move(liking);
}
