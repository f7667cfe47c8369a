/*
 * Groups in one pass: the map finds a name's episodes, while the programs list holds the order,
 * which a QMap, sorted by key, would lose.
 */
#include "app/models/liked_podcast_groups.h"

LikedPodcastGroups LikedPodcastGroups::of(const QList<ModelPodcast> &liked)
{
    LikedPodcastGroups groups;
    for (const ModelPodcast &entry : liked) {
        // An entry without its episode has nothing to show; the others still do.
        if (entry.itemList.isEmpty())
            continue;
        const QString key = entry.progInfo.progName;
        const ModelPodcastEpisode &episode = entry.itemList.first();
        // The first entry of a name supplies the programme record. Entries A, B, A give programs
        // A, B, with two episodes under A.
        if (!groups.episodes.contains(key)) {
            groups.programs.append(entry.progInfo);
            groups.episodes.insert(key, {episode});
        } else {
            groups.episodes[key].append(episode);
        }
    }
    return groups;
}

QList<qint64> LikedPodcastGroups::episodeIDs() const
{
    QList<qint64> ids;
    for (const ModelPodcastProgram &program : programs) {
        for (const ModelPodcastEpisode &episode : episodes.value(program.progName))
            ids.append(episode.itemID);
    }
    return ids;
}
