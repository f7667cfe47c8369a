/*
 * Builds a paged loader from two callbacks that share one paging record: fetching a page fills in
 * the programme and page total, and the check for more pages reads that total.
 */
#include "app/controllers/controller_panel_podcast_replay.h"

#include "app/managers/manager_auth.h"
#include "app/services/podcast_service.h"

PanelPodcastReplayController::PanelPodcastReplayController(int progID)
    : m_progID(progID)
    , m_paging(std::make_shared<Paging>())
{
    const std::shared_ptr<Paging> paging = m_paging;
    auto fetch = [progID, paging](int page) -> QCoro::Task<QList<ModelPodcastEpisode>> {
        auto request = PodcastService::episodes(page, progID, AuthManager::userNo());
        const PodcastService::EpisodePage answer = co_await std::move(request);
        const ModelPodcast &podcast = answer.podcast;
        // An answer without a programme ID leaves the programme already known in place.
        if (podcast.progInfo.progID != 0)
            paging->program = podcast.progInfo;
        if (podcast.totalPage)
            paging->totalPage = podcast.totalPage;
        co_return answer.episodes;
    };
    auto hasMore = [paging](const QList<ModelPodcastEpisode> &rows, int page) {
        // With a total of 3, page 2 has a successor and page 3 ends the list.
        return paging->totalPage ? page < *paging->totalPage : !rows.isEmpty();
    };
    m_loader = std::make_unique<PagedLoader<ModelPodcastEpisode>>(fetch, hasMore);
}

PanelPodcastReplayController::~PanelPodcastReplayController() = default;
