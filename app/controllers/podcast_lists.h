#pragma once

#include "app/models/model_podcast_program.h"
#include "app/services/podcast_service.h"

#include <QCoroTask>
#include <QList>

// The podcast lists the podcast screens show: the programmes of a category, their five most
// listened, and a programme's episodes page by page for the signed-in member.
class PodcastLists
{
public:
    PodcastLists() = delete;

    using EpisodePage = PodcastService::EpisodePage;

    // Throws when the call failed.
    static QCoro::Task<QList<ModelPodcastProgram>> programs(int category);
    // Throws when the call failed.
    static QCoro::Task<QList<ModelPodcastProgram>> topPrograms(int category);
    // One page (from 1); throws PageFailed when the call failed.
    static QCoro::Task<EpisodePage> episodes(int page, int progID);
};
