#pragma once

#include "app/controllers/controller_podcast_episode_like.h"
#include "app/models/model_podcast.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QWidget>

class QLabel;
class QPushButton;

// A recommended podcast with its first episode: the programme's thumbnail (a tap counts a
// view and plays) over the duration, the episode's title (a tap plays) and the programme,
// and, for a podcast from the server (not a listened record), the like button and the replies.
class TilePodcastRecommend : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 120;

    TilePodcastRecommend(const toolkit::AppContext &context, ModelPodcast podcast, QWidget *parent = nullptr);

    // "댓글" below one reply, else "댓글 <n>개".
    static QString replyText(int cntReply);

    bool liked() const { return m_liked; }
    QPushButton *thumbButton() const { return m_thumb; }
    QPushButton *titleButton() const { return m_title; }
    QLabel *durationLabel() const { return m_duration; }
    // Null for a listened record.
    QPushButton *likeButton() const { return m_like; }
    QPushButton *replyButton() const { return m_replies; }

    QCoro::Task<void> onClickLike(bool liked);
    QCoro::Task<void> play();

private:
    QCoro::Task<void> readLike();
    void showLike();

    toolkit::AppContext m_context;
    PodcastEpisodeLikeController m_likes;
    ModelPodcastProgram m_program;
    ModelPodcastEpisode m_episode;
    bool m_liked = false;
    QPushButton *m_thumb;
    QLabel *m_duration;
    QPushButton *m_title;
    QPushButton *m_like = nullptr;
    QPushButton *m_replies = nullptr;
};
