#pragma once

#include "app/models/model_podcast.h"
#include "app/models/model_podcast_episode.h"
#include "app/models/model_podcast_program.h"
#include "app/models/model_song.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QMap>

class MyDataManager;

namespace toolkit {
class AppContext;
}

// The liked podcast entries grouped by programme name: one programme per name, in the order
// of first appearance, with the liked episodes of that name in the entries' order. An entry
// without an episode adds nothing.
struct LikedPodcastGroups
{
    QList<ModelPodcastProgram> programs;
    QMap<QString, QList<ModelPodcastEpisode>> episodes;

    static LikedPodcastGroups of(const QList<ModelPodcast> &liked);
};

// What the listener's likes page shows from the server: the liked songs and the liked
// podcast episodes by programme. A list that did not come keeps the one before. changed()
// tells that the personal data changed (a like or unlike anywhere).
class RouteMyLikeController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    // Reads the personal data from context (required).
    explicit RouteMyLikeController(const toolkit::AppContext &context, QObject *parent = nullptr);
    ~RouteMyLikeController() override;

    const QList<ModelSong> &songs() const { return m_songs; }
    const LikedPodcastGroups &groups() const { return m_groups; }
    bool isLoading() const { return m_loads > 0; }

    // Each asks the server for its list: true when it came and is kept.
    QCoro::Task<bool> loadSongs();
    QCoro::Task<bool> loadPodcasts();
    // Takes the liked episodes the personal data holds now, without asking the server: true
    // when it holds them and they differ from those kept (which they then replace).
    bool rereadPodcasts();

private:
    MyDataManager &m_myData;
    QList<ModelSong> m_songs;
    LikedPodcastGroups m_groups;
    int m_loads = 0;
};
