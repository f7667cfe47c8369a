#pragma once

#include "app/navigation/route_state_base.h"
#include "app/widgets/app_lifecycle_detect_widget.h"
#include "platform/scheduler.h"
#include "toolkit/app_context.h"

#include <QDateTime>
#include <QPointer>
#include <QString>

#include <memory>

class FloatingBottomPanelController;
class PanelBoard;
class PlayerProvider;
class PlayerWidget;
class RouteMainController;

namespace platform {
class IMediaPlayer;
}

namespace toolkit {
class Route;
}

// The visible radio: the studio's video stream in a 16:9 frame with its own engine player,
// the live chat board below it. While it is open the radio is paused (unless the listener
// keeps a recording running), the audio handler counts the video as playing, the wake lock
// holds and the floating panels are hidden; when it is popped all of that is undone once and
// the radio returns to live. It closes itself at the end of the broadcast and when the
// application is hidden, paused or detached. The full-screen switch puts the window in full
// screen and shows the video alone on the root navigator until that page goes.
class RouteDesktopVisibleRadio : public RouteStateBase
{
    Q_OBJECT
public:
    static const QString kUserAgent;
    static constexpr int kPlayerId = 1;
    static constexpr int kBottomInset = 56; // the bottom navigation bar

    struct Settings
    {
        QString url;
        QString title;
        QDateTime start;
        QDateTime end;
        PlayerProvider *playerProvider = nullptr;
        RouteMainController *routeMainController = nullptr;
        FloatingBottomPanelController *floatingBottomPanelController = nullptr;
    };

    RouteDesktopVisibleRadio(const toolkit::AppContext &context, Settings settings, QWidget *parent = nullptr);
    ~RouteDesktopVisibleRadio() override;

    const Settings &settings() const { return m_settings; }
    ScreenCode screenCode() const override;

    void didPush() override;
    void didPop() override;
    // Closes the full-screen page (when open) and then this screen.
    void exitVisibleRadio();
    // What the lifecycle watcher reports: hidden, paused and detached close the screen.
    void onLifecycleStateChanged(AppLifecycleState state);
    // The full-screen switch (the player widget's full-screen action).
    void enterFullScreen();

    bool isFullScreen() const { return m_isFullScreen; }
    bool isPopped() const { return m_isPopped; }
    bool isExitTimerActive() const { return m_exitTimer.isActive(); }
    platform::IMediaPlayer *player() const { return m_player.get(); }
    PlayerWidget *playerWidget() const { return m_playerWidget; }
    PanelBoard *chatBoard() const { return m_board; }
    // The full-screen page while it is on the root navigator.
    toolkit::Route *fullScreenRoute() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<void> showFullScreen();
    // Takes the full-screen page off the root navigator when it is still there.
    void removeFullScreenPage();

    toolkit::AppContext m_context;
    Settings m_settings;
    std::unique_ptr<platform::IMediaPlayer> m_player;
    platform::ScheduledTimer m_exitTimer;
    bool m_isFullScreen = false;
    bool m_isPopped = false;
    bool m_pushed = false;
    bool m_frameArrived = false;
    QPointer<toolkit::Route> m_fullScreenRoute;
    AppLifecycleDetectWidget *m_lifecycle = nullptr;
    PlayerWidget *m_playerWidget = nullptr;
    PanelBoard *m_board = nullptr;
};
