#pragma once

#include "app/controllers/controller_podcast_episode_like.h"
#include "app/models/model_podcast_episode.h"
#include "app/models/model_podcast_program.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class FastScrollArea;
class QLabel;
class QPushButton;

// The episode page of the podcast player: the programme's picture and name, the episode's
// title and description, the outside host's link for its episodes, and the bottom row with
// the like control and the replies ("댓글", "댓글 12개"), which open the player's reply page
// (replyRequested).
//
// The liked state is asked when the panel is made and at each change of the listener's lists;
// until the first answer the episode shows as not liked. A signed-out listener's tap on the
// like control asks to log in; a signed-in listener's likes or unlikes through the podcast
// service, one request at a time.
class PanelPodcastDetail : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDescriptionMaxHeight = 100;
    static constexpr int kDescriptionStep = 100;

    PanelPodcastDetail(const ModelPodcastProgram &program, const ModelPodcastEpisode &episode, const toolkit::AppContext &context,
                       QWidget *parent = nullptr);

    // "댓글" below one reply, else "댓글 <n>개".
    static QString replyText(int count);
    // Whether an episode links to the outside host: its stream address holds the marker word.
    static bool linksToHost(const ModelPodcastEpisode &episode, const QString &marker);

    bool isLiked() const { return m_liked; }
    QLabel *title() const { return m_title; }
    QLabel *description() const { return m_description; }
    QPushButton *likeButton() const { return m_like; }
    QPushButton *replyButton() const { return m_reply; }
    // nullptr when the episode has no outside page.
    QPushButton *hostLink() const { return m_hostLink; }

Q_SIGNALS:
    void replyRequested();

private:
    QCoro::Task<void> askLiked();
    QCoro::Task<void> onTapLike();
    QCoro::Task<void> onTapHostLink();
    void showLiked();

    ModelPodcastProgram m_program;
    ModelPodcastEpisode m_episode;
    toolkit::AppContext m_context;
    PodcastEpisodeLikeController m_likes;
    bool m_liked = false;
    bool m_tapping = false;
    quint64 m_asked = 0;
    QLabel *m_title;
    QLabel *m_description;
    QPushButton *m_like;
    QPushButton *m_reply;
    QPushButton *m_hostLink = nullptr;
};
