#pragma once

#include "app/controllers/controller_podcast_episode_like.h"
#include "app/models/model_podcast.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QWidget>

class QLabel;
class QPushButton;

// An episode row of a programme home's replay tab: the title over the subtitle and the
// duration, the like count adjusted by the listener's own like since the list was loaded,
// and "다시듣기", which plays the episode in the slide player.
class TileReplayItem : public QWidget
{
    Q_OBJECT
public:
    TileReplayItem(const toolkit::AppContext &context, ModelPodcastEpisode episode, ModelPodcastProgram program,
                   QWidget *parent = nullptr);

    QLabel *durationLabel() const { return m_duration; }
    QLabel *likeLabel() const { return m_likes; }
    QPushButton *replayButton() const { return m_replay; }

    QCoro::Task<void> onClickReplayBtn();

private:
    QCoro::Task<void> readLike();

    toolkit::AppContext m_context;
    ModelPodcastEpisode m_episode;
    ModelPodcastProgram m_program;
    PodcastEpisodeLikeController m_episodeLikes;
    bool m_initialLike;
    QLabel *m_duration;
    QLabel *m_likes;
    QPushButton *m_replay;
};
