#pragma once

#include "app/routes/route_placeholder.h"

#include <optional>

class GotoManager;

// Stands in for the episode list of one podcast programme until it is built. It takes the
// episode the pending link target names (id) when it is built, as the episode to play once
// the list has loaded, and clears the target after its first frame.
class RoutePodcastEpisodeList : public RoutePlaceholder
{
    Q_OBJECT
public:
    RoutePodcastEpisodeList(int progID, GotoManager &gotoManager, QWidget *parent = nullptr);

    int progID() const { return m_progID; }
    std::optional<int> episodeToPlay() const { return m_episodeToPlay; }

protected:
    void afterFirstFrame() override;

private:
    int m_progID;
    GotoManager &m_goto;
    std::optional<int> m_episodeToPlay;
};
