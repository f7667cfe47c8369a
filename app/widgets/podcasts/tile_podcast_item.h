#pragma once

#include "app/controllers/controller_podcast_episode_like.h"
#include "app/models/model_podcast.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class PlayerProvider;
class QLabel;
class QPushButton;

namespace podcasttiles {
class ProgressBar;
}

// An episode row of a programme's list: the play/pause ring (following the player) with the
// duration under it, the title, the listened progress (the player's position while this
// episode is its source, else the episode's listened record), the like count adjusted by the
// listener's own like, and the reply count, which opens the replies.
class TilePodcastItem : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 119;

    TilePodcastItem(const toolkit::AppContext &context, ModelPodcastEpisode episode, ModelPodcastProgram program,
                    QWidget *parent = nullptr);

    const ModelPodcastEpisode &episode() const { return m_episode; }
    QPushButton *playButton() const { return m_play; }
    bool showsPause() const { return m_showsPause; }
    QLabel *durationLabel() const { return m_duration; }
    QLabel *likeLabel() const { return m_likes; }
    QPushButton *replyButton() const { return m_replies; }
    podcasttiles::ProgressBar *progressBar() const { return m_progress; }

    QCoro::Task<void> onPlayTapped();
    QCoro::Task<void> onReplyTapped();

private:
    PlayerProvider *player() const;
    bool isCurrentSource() const;
    void followPlayer();
    QCoro::Task<void> readLike();
    QCoro::Task<void> readListened();

    toolkit::AppContext m_context;
    ModelPodcastEpisode m_episode;
    ModelPodcastProgram m_program;
    PodcastEpisodeLikeController m_episodeLikes;
    bool m_liked = false;
    bool m_showsPause = false;
    std::optional<ModelPodcast> m_listened;
    QPushButton *m_play;
    QLabel *m_duration;
    QLabel *m_title;
    podcasttiles::ProgressBar *m_progress;
    QLabel *m_likes;
    QPushButton *m_replies;
};
