#pragma once

#include "app/controllers/paged_loader.h"
#include "app/models/model_podcast.h"

#include <memory>
#include <optional>

// The episodes of a programme's podcast for its home's "팟캐스트" tab, page by page for the
// signed-in member: a page is asked only after the one before arrived, and none after
// "TotalPage" (or after an empty page when the server gives no total). The pages also tell
// the programme the episodes belong to.
class PanelPodcastReplayController
{
public:
    explicit PanelPodcastReplayController(int progID);
    ~PanelPodcastReplayController();

    int progID() const { return m_progID; }
    PagedLoader<ModelPodcastEpisode> &loader() const { return *m_loader; }
    // The programme the pages named; none before the first one that did.
    std::optional<ModelPodcastProgram> program() const { return m_paging->program; }

private:
    // What the pages told: the programme and the number of pages.
    struct Paging
    {
        std::optional<ModelPodcastProgram> program;
        std::optional<int> totalPage;
    };

    int m_progID;
    // Shared with the loader's requests, which may answer after this is gone.
    std::shared_ptr<Paging> m_paging;
    std::unique_ptr<PagedLoader<ModelPodcastEpisode>> m_loader;
};
