#pragma once

#include "app/models/kept_list.h"
#include "app/models/model_podcast.h"
#include "app/models/model_podcast_episode.h"
#include "app/models/model_podcast_program.h"
#include "app/models/write_outcome.h"

#include <QCoroTask>
#include <QPointer>

class MyDataManager;
class PodcastManager;

namespace toolkit {
class AppContext;
}

// A podcast episode's like: whether the listener likes it (the member's liked episodes, read
// from the server at their first use) and the like or unlike through the server. The podcast
// service runs one like request at a time, for all episodes.
class PodcastEpisodeLikeController
{
public:
    // Reads the personal data and the podcast service (both required) from context.
    explicit PodcastEpisodeLikeController(const toolkit::AppContext &context);

    // The listener's liked episodes, which tell whenever an episode's liked state may have
    // changed (a like or unlike here or on another screen, the list read anew).
    const KeptList<ModelPodcast> &likedPodcasts() const;
    // Whether a like request of any episode runs.
    bool isBusy() const;
    // False for a signed-out listener.
    QCoro::Task<bool> isLiked(qint64 itemID) const;
    // Unlikes the episode when likedNow, else likes it: what became of it (refused while
    // another like runs; unknown when neither the answer nor the liked list read back told).
    QCoro::Task<WriteOutcome> toggle(bool likedNow, ModelPodcastProgram program, ModelPodcastEpisode episode) const;

private:
    QPointer<MyDataManager> m_myData;
    QPointer<PodcastManager> m_podcasts;
};
