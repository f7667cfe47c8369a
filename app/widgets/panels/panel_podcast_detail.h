#pragma once

#include "app/models/model_podcast_episode.h"
#include "app/models/model_podcast_program.h"

#include <QWidget>

class QLabel;
class QPushButton;

// Stands in for an episode's detail panel until the podcast pages are built: the episode's
// title and description, the programme's name, and the button that opens its replies.
class PanelPodcastDetail : public QWidget
{
    Q_OBJECT
public:
    PanelPodcastDetail(const ModelPodcastProgram &program, const ModelPodcastEpisode &episode, QWidget *parent = nullptr);

    QLabel *title() const { return m_title; }
    QLabel *description() const { return m_description; }
    QPushButton *replyButton() const { return m_reply; }

Q_SIGNALS:
    void replyRequested();

private:
    QLabel *m_title;
    QLabel *m_description;
    QPushButton *m_reply;
};
