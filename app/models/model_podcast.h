#pragma once

#include "app/models/model_podcast_episode.h"
#include "app/models/model_podcast_program.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A podcast programme with episodes: one page of a programme's episodes, one episode, or
// one entry of a podcast list. Replies come nested (programme under "progInfo", episodes
// under "itemList") or flat (programme and one episode side by side).
class ModelPodcast
{
public:
    ModelPodcastProgram progInfo;
    QList<ModelPodcastEpisode> itemList; // later pages are appended by the podcast manager
    std::optional<int> totalPage;
    std::optional<int> savedTime;    // whole seconds reached; 0 once heard to the end
    std::optional<int> playbackTime; // the episode's length in whole seconds

    static ModelPodcast fromJson(const QJsonObject &json);
    static ModelPodcast fromSinglePodcastItem(const ModelPodcastProgram &program, const ModelPodcastEpisode &episode);

    // The text kept in the listened-podcast list: the programme, the first episode only and
    // the two times. A podcast without an episode has no such text (logged, never stored).
    std::optional<QString> toString() const;
    // Reads one stored text back. An entry without an episode is skipped (logged); text that
    // is not a podcast object throws JsonTypeError.
    static std::optional<ModelPodcast> fromStoredText(const QString &text);

    bool operator==(const ModelPodcast &other) const = default;
};
