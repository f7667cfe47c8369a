#include "app/routes/route_podcast_episode_list.h"

#include "app/managers/manager_goto.h"

RoutePodcastEpisodeList::RoutePodcastEpisodeList(int progID, GotoManager &gotoManager, QWidget *parent)
    : RoutePlaceholder(QStringLiteral("에피소드 목록 #") + QString::number(progID), parent)
    , m_progID(progID)
    , m_goto(gotoManager)
    , m_episodeToPlay(gotoManager.id())
{
    if (m_episodeToPlay)
        setDetail(QStringLiteral("▶ #") + QString::number(*m_episodeToPlay));
}

void RoutePodcastEpisodeList::afterFirstFrame()
{
    m_goto.clear();
}
