#pragma once

#include "app/models/liked_podcast_groups.h"
#include "app/models/model_song.h"
#include "app/navigation/route_state_base.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QDate>
#include <QList>

class AsyncContent;
class MyDataManager;
class MyTabBar;
class QPushButton;
class QVBoxLayout;
class SubTilePodcastTitle;
class TabStrip;
class TileSong;

// What the listener liked, in two tabs: the songs (with the export of the list as text) and
// the podcast episodes by programme, read from the member's data's models. Every refresh
// (after a like or unlike on a row) loads both again; the episodes follow their model while
// shown.
class RouteMyLike : public RouteStateBase
{
    Q_OBJECT
public:
    static constexpr int kScrollStep = 100;
    static const QString kPodcastEmpty;

    explicit RouteMyLike(const toolkit::AppContext &context, QWidget *parent = nullptr);
    ~RouteMyLike() override;

    // The export of songs as the listener takes it away, dated day.
    static QString exportText(const QList<ModelSong> &songs, const QDate &day);

    TabStrip *tabs() const;
    AsyncContent *musicContent() const { return m_music; }
    AsyncContent *podcastContent() const { return m_podcasts; }
    QPushButton *exportButton() const { return m_export; }
    QList<TileSong *> songRows() const;
    QList<SubTilePodcastTitle *> podcastBlocks() const;
    const QList<ModelSong> &songs() const;
    // The liked episodes shown, by programme.
    const LikedPodcastGroups &groups() const { return m_groups; }
    bool isLoading() const;

    // Loads both pages again.
    QCoro::Task<void> onRefresh();
    // Copies the shown songs' export to the clipboard.
    QCoro::Task<void> onExport();

private:
    QCoro::Task<void> loadSongs();
    QCoro::Task<void> getData();
    void showSongs();
    void showPodcasts();
    // Shows the liked episodes their model holds now, when they differ from those shown: a
    // like or unlike on another screen shows here while the page is up.
    void followLikedPodcasts();

    toolkit::AppContext m_context;
    MyDataManager &m_myData;
    LikedPodcastGroups m_groups;
    MyTabBar *m_bar;
    AsyncContent *m_music;
    AsyncContent *m_podcasts;
    QWidget *m_songRows;
    QVBoxLayout *m_songColumn;
    QPushButton *m_export;
    QWidget *m_podcastRows;
    QVBoxLayout *m_podcastColumn;
};
