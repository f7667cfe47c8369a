#pragma once

#include "app/models/model_podcast.h"
#include "app/models/model_podcast_episode.h"
#include "app/models/model_podcast_program.h"

#include <QList>
#include <QMap>

// The liked podcast entries grouped by programme name: one programme per name, in the order
// of first appearance, with the liked episodes of that name in the entries' order. An entry
// without an episode adds nothing.
struct LikedPodcastGroups
{
    QList<ModelPodcastProgram> programs;
    QMap<QString, QList<ModelPodcastEpisode>> episodes;

    static LikedPodcastGroups of(const QList<ModelPodcast> &liked);
    // The episodes' numbers, programme by programme.
    QList<qint64> episodeIDs() const;
};
