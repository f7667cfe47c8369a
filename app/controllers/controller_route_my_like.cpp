/*
 * Turns the member's liked songs and podcasts into what the likes page shows. The two loads ask
 * the personal data for their lists and replace the kept ones only when an answer came. They share
 * one count of running loads, so the page counts as loading until both have ended. A change in the
 * personal data is only passed on as a notification; taking over the new likes is left to
 * rereadPodcasts.
 */
#include "app/controllers/controller_route_my_like.h"

#include "app/managers/manager_my_data.h"
#include "toolkit/app_context.h"

#include <QPointer>

#include <optional>
#include <utility>

namespace {

// The IDs run in the order shown, programme by programme, so comparing two such lists notices a
// reordering as well as an added or removed like.
QList<qint64> likedEpisodeIDs(const LikedPodcastGroups &groups)
{
    QList<qint64> ids;
    for (const ModelPodcastProgram &program : groups.programs) {
        for (const ModelPodcastEpisode &episode : groups.episodes.value(program.progName))
            ids.append(episode.itemID);
    }
    return ids;
}

} // namespace

LikedPodcastGroups LikedPodcastGroups::of(const QList<ModelPodcast> &liked)
{
    LikedPodcastGroups groups;
    for (const ModelPodcast &entry : liked) {
        // An entry without its episode has nothing to show; the others still do.
        if (entry.itemList.isEmpty())
            continue;
        const QString key = entry.progInfo.progName;
        const ModelPodcastEpisode &episode = entry.itemList.first();
        // Entries A1, B1, A2 give the programmes A, B and the episodes A: [A1, A2], B: [B1]; the
        // first entry's programme data stands for the whole group.
        if (!groups.episodes.contains(key)) {
            groups.programs.append(entry.progInfo);
            groups.episodes.insert(key, {episode});
        } else {
            groups.episodes[key].append(episode);
        }
    }
    return groups;
}

RouteMyLikeController::RouteMyLikeController(const toolkit::AppContext &context, QObject *parent)
    : ChangeNotifier(parent)
    , m_myData(context.get<MyDataManager>())
{
    connect(&m_myData, &MyDataManager::changed, this, &RouteMyLikeController::notifyListeners);
}

RouteMyLikeController::~RouteMyLikeController() = default;

QCoro::Task<bool> RouteMyLikeController::loadSongs()
{
    QPointer<RouteMyLikeController> self(this);
    ++m_loads;
    auto fetching = m_myData.getMyLikeSongListIfAnswered();
    const std::optional<QList<ModelSong>> songs = co_await std::move(fetching);
    if (!self)
        co_return false;
    // Counted down before the answer is looked at, so a list that did not come also ends the
    // loading state.
    --m_loads;
    if (!songs)
        co_return false;
    m_songs = *songs;
    co_return true;
}

QCoro::Task<bool> RouteMyLikeController::loadPodcasts()
{
    QPointer<RouteMyLikeController> self(this);
    ++m_loads;
    auto fetching = m_myData.getMyLikePodcastListIfAnswered();
    const std::optional<QList<ModelPodcast>> liked = co_await std::move(fetching);
    if (!self)
        co_return false;
    --m_loads;
    if (!liked)
        co_return false;
    m_groups = LikedPodcastGroups::of(*liked);
    co_return true;
}

bool RouteMyLikeController::rereadPodcasts()
{
    const std::optional<QList<ModelPodcast>> &liked = m_myData.likedPodcasts();
    if (!liked)
        return false;
    LikedPodcastGroups groups = LikedPodcastGroups::of(*liked);
    if (likedEpisodeIDs(groups) == likedEpisodeIDs(m_groups))
        return false;
    m_groups = std::move(groups);
    return true;
}
