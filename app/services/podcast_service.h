#pragma once

#include "app/models/model_podcast.h"
#include "app/models/model_podcast_episode.h"
#include "app/models/model_podcast_program.h"

#include <QCoroTask>
#include <QList>

// The podcast lists of the podcast screens: the programmes of a category, their top five,
// and a programme's episodes page by page.
class PodcastService
{
public:
    PodcastService() = delete;

    struct EpisodePage
    {
        QList<ModelPodcastEpisode> episodes;
        ModelPodcast podcast; // the reply read as a whole: the programme and the page count
    };

    // The programmes of a category; throws when the call failed.
    static QCoro::Task<QList<ModelPodcastProgram>> programs(int category);
    // The five most listened programmes of a category; throws when the call failed.
    static QCoro::Task<QList<ModelPodcastProgram>> topPrograms(int category);
    // One page (from 1) of a programme's episodes; throws PageFailed when the call failed.
    static QCoro::Task<EpisodePage> episodes(int page, int progID, int userNo);
};
