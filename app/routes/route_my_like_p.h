#pragma once

#include "app/models/model_podcast_episode.h"
#include "app/models/model_podcast_program.h"
#include "app/routes/route_my_like.h"
#include "toolkit/app_context.h"

#include <QList>
#include <QWidget>

// One programme's block of liked episodes: its round picture and name over one row per episode.
class SubTilePodcastTitle : public QWidget
{
    Q_OBJECT
public:
    SubTilePodcastTitle(const toolkit::AppContext &context, QList<ModelPodcastEpisode> episodes, ModelPodcastProgram program,
                        QWidget *parent = nullptr);
};
