#pragma once

#include "app/models/model_podcast.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QWidget>

class QLabel;

namespace podcasttiles {
class ProgressBar;
}

// A listened podcast: the programme's round thumbnail, the episode's title and how far it
// was heard; a tap plays it again from there.
class TilePodcastListen : public QWidget
{
    Q_OBJECT
public:
    TilePodcastListen(const toolkit::AppContext &context, ModelPodcast podcast, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    podcasttiles::ProgressBar *progressBar() const { return m_progress; }

    QCoro::Task<void> play();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    toolkit::AppContext m_context;
    ModelPodcast m_podcast;
    QLabel *m_title;
    podcasttiles::ProgressBar *m_progress;
};
