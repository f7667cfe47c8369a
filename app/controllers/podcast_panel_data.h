#pragma once

#include "app/models/model_podcast_episode.h"
#include "app/models/model_podcast_program.h"

// The podcast episode the slide player shows: its programme and the episode itself.
struct PodcastPanelData
{
    ModelPodcastProgram program;
    ModelPodcastEpisode episode;

    bool operator==(const PodcastPanelData &) const = default;
};
