#pragma once

#include "app/controllers/podcast_panel_data.h"
#include "app/managers/manager_player_provider.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class ModelPodcast;
class MyDataManager;

// The slide player's logic, kept by the main screen for as long as it lives: it starts
// podcast episodes where the listener left them, keeps the listened position of each
// episode and reports the end of its listening, and holds the state of the panel that pulls
// the player bar up into the podcast player.
//
// The panel: position 0 (collapsed, the player bar) to 1 (open, the podcast content). The
// panel widget animates it and reports each step (onPanelSlide, onPanelOpened,
// onPanelClosed); openPanel and closePanel ask the widget to move it (panelOpenRequested,
// panelCloseRequested), or, while no panel widget is attached, move it at once.
class ControllerControlSlidePlayer : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    // The reason of the failure dialog for an episode address that is not a web address.
    static const QString kInvalidAddressReason;

    ControllerControlSlidePlayer(PlayerProvider &playerProvider, MyDataManager &myData, QObject *parent = nullptr);

    PlayerProvider &playerProvider() const { return m_player; }
    const std::optional<PodcastPanelData> &podcastPanelData() const { return m_podcastPanelData; }
    bool isShowReplyPage() const { return m_isShowReplyPage; }

    // Plays the episode from its saved position and opens the panel.
    QCoro::Task<void> setPodcastSrc(QString url, PlayingContentInfo info, PodcastPanelData panelData);

    // The panel's position, 0 collapsed to 1 open.
    double panelPosition() const { return m_panelPosition; }
    // The panel is on screen and pulled up.
    bool isPanelAttachedAndOpen() const { return m_panelPosition >= 1.0; }
    void openPanel();
    void closePanel();
    // A panel widget moves the panel from now on (false: it went).
    void setPanelAttached(bool attached);

    void showReplyPage();
    void closeReplyPage();
    // The listener may pull the panel only while a podcast episode plays.
    bool isDraggable() const;

    void onPanelSlide(double position);
    void onPanelOpened();
    void onPanelClosed();
    // Collapses a fully open panel once the radio plays again (and hides the reply page).
    void checkPanelState();

    // The animation's value (0 collapsed, 1 open; below 0.2 while the listener drags) and
    // the two opacities it drives.
    double aniValue() const { return m_aniValue; }
    double playerOpacity() const;
    double podcastOpacity() const;

    // What the end callback makes of a record: the times in whole seconds, and the stored
    // saved time (0 once heard to the end). completed: the episode played to its end.
    // listedDuration: the episode's length as its list gives it (HHMMSS, 130 is 1:30), 0 when
    // unknown. The length kept is the listed one: the engine's is an estimate for an MP3 over
    // HTTP until it has read the whole file, and sought to near the end it can stay short of
    // the length the listener was shown. A position past it counts as heard to the end.
    struct EndOfListening
    {
        int savedTime = 0;    // the position the end report carries
        int playbackTime = 0; // the duration
        int storedSavedTime = 0;
    };
    static EndOfListening endOfListening(qint64 positionMs, qint64 durationMs, bool completed, int listedDuration = 0);

Q_SIGNALS:
    void panelOpenRequested();
    void panelCloseRequested();

private:
    // Runs once when the episode has played to its end, and when another source replaces it.
    static void onEpisodeEnd(PlayerProvider &player, MyDataManager &myData, ModelPodcast record);

    PlayerProvider &m_player;
    MyDataManager &m_myData;
    std::optional<PodcastPanelData> m_podcastPanelData;
    bool m_isShowReplyPage = false;
    bool m_panelAttached = false;
    double m_panelPosition = 0;
    double m_aniValue = 0;
};
