/*
 * Plays a video stream above a chat board and switches the surrounding application into and out of
 * video mode. didPush() takes the wake lock, pauses the radio and hides the panels; didPop()
 * reverses this, and m_isPopped limits that to one run. The exit timer and the lifecycle watcher
 * both lead to exitVisibleRadio(), which ends in didPop(). The full-screen page is a second
 * PlayerWidget on the same engine player, so it has to go before this screen does.
 */
#include "app/routes/route_desktop_visible_radio.h"

#include "app/controllers/controller_floating_bottom_panel.h"
#include "app/controllers/controller_route_main.h"
#include "app/desktop/desktop_audio_handler.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_player_provider.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/utils/logger.h"
#include "app/widgets/controls/player_widget.h"
#include "app/widgets/panels/panel_board.h"
#include "platform/media_engine/media_engine.h"
#include "platform/platform_services.h"
#include "platform/wake_lock.h"
#include "platform/web_address.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QImage>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr auto kTag = "RouteDesktopVisibleRadio";

} // namespace

const QString RouteDesktopVisibleRadio::kUserAgent =
    u"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_14_5) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/76.0.3809.25 Safari/537.36"_s;

RouteDesktopVisibleRadio::RouteDesktopVisibleRadio(const toolkit::AppContext &context, Settings settings, QWidget *parent)
    : RouteStateBase(parent)
    , m_context(context)
    , m_settings(std::move(settings))
{
    setObjectName(u"RouteDesktopVisibleRadio"_s);
    m_player = platform::mediaEngine().createPlayer(kPlayerId, {});
    m_player->setUserAgent(kUserAgent);
    // The address is tested again below once the player widget exists, so that a refused address
    // also shows as unavailable.
    if (platform::isWebAddress(m_settings.url))
        m_player->open(platform::MediaSource::network(m_settings.url));
    else
        Logger::warning(kTag, u"the video address is not an http or https address: nothing is played"_s);

    // Once: the first picture of the stream has reached the video surface.
    connect(m_player.get(), &platform::IMediaPlayer::videoFrameChanged, this, [this] {
        if (m_frameArrived)
            return;
        m_frameArrived = true;
        const QImage frame = m_player->videoFrame();
        Logger::info(kTag, u"video frames arrive: %1x%2"_s.arg(frame.width()).arg(frame.height()));
    });

    // An end already past gives a negative span, which becomes 0: five seconds late is -5000 and
    // then 0, so the exit is scheduled without delay. An invalid end also gives 0, as msecsTo()
    // does for invalid dates.
    const qint64 delayMs = std::max<qint64>(0, AppManager::currentDate().msecsTo(m_settings.end));
    Logger::debug(kTag, u"exit timer in "_s + QString::number(delayMs) + u" ms"_s);
    m_exitTimer = platform::scheduler().singleShot(
        delayMs, [this] { exitVisibleRadio(); }, this);

    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, kBottomInset);
    layout->setSpacing(0);
    PlayerWidget::Settings player;
    player.player = m_player.get();
    player.title = m_settings.title;
    player.start = m_settings.start;
    player.end = m_settings.end;
    player.fullScreenAction = [this](QWidget *) { enterFullScreen(); };
    m_playerWidget = new PlayerWidget(player, content);
    if (!platform::isWebAddress(m_settings.url))
        m_playerWidget->showUnavailable();
    // The player widget is the connection's context, so no state change reaches the lambda after
    // that widget is destroyed.
    connect(m_player.get(), &platform::IMediaPlayer::playbackStateChanged, m_playerWidget, [this](platform::MediaPlaybackState state) {
        if (state.failed)
            m_playerWidget->showUnavailable();
    });
    layout->addWidget(m_playerWidget);
    m_board = new PanelBoard(m_context, false, content);
    layout->addWidget(m_board, 1);
    m_lifecycle = new AppLifecycleDetectWidget(
        content, [this](AppLifecycleState state) { onLifecycleStateChanged(state); }, this);
}

RouteDesktopVisibleRadio::~RouteDesktopVisibleRadio()
{
    m_exitTimer.cancel();
    // The full-screen page works with a raw pointer to m_player, so it is taken off here, before
    // the members are destroyed.
    removeFullScreenPage();
    // Gone without a pop (the window closing): the lock goes with it.
    if (m_pushed && !m_isPopped)
        platform::wakeLock().disable();
}

ScreenCode RouteDesktopVisibleRadio::screenCode() const
{
    // The address is part of the code, so screens for different streams have different codes.
    return ScreenCode(QString(), u"VisibleRadio-"_s + m_settings.url);
}

toolkit::Route *RouteDesktopVisibleRadio::fullScreenRoute() const
{
    // The pointer turns null when the route is deleted; a route that still exists but is no longer
    // active counts as gone too.
    return m_fullScreenRoute && m_fullScreenRoute->isActive() ? m_fullScreenRoute.data() : nullptr;
}

void RouteDesktopVisibleRadio::resizeEvent(QResizeEvent *event)
{
    RouteStateBase::resizeEvent(event);
    // The lifecycle watcher is given the whole area by hand, as this screen sets no layout of its
    // own.
    m_lifecycle->setGeometry(rect());
    // Keeps 16:9 in whole pixels, rounded down: a width of 1280 gives 720, and 1000 gives 562.
    m_playerWidget->setFixedHeight(width() * 9 / 16);
}

void RouteDesktopVisibleRadio::didPush()
{
    RouteStateBase::didPush();
    // A repeated call must not take the lock or pause the radio again. m_pushed also tells the
    // destructor whether there is a lock to release.
    if (m_pushed || m_isPopped)
        return;
    m_pushed = true;
    platform::wakeLock().enable();
    if (PlayerProvider *player = m_settings.playerProvider) {
        // Asks first when a recording runs; declined, the radio plays on under the video.
        toolkit::fireAndForget(player->pause(), QString::fromLatin1(kTag));
        if (DesktopAudioHandler *handler = player->audioHandler())
            handler->setVideoPlaying(true);
    }
    // The panels are hidden on a later turn of the event loop, and the controllers may be deleted
    // before it; hence the guarded pointers. With this screen as context, the call is dropped if
    // the screen goes first.
    const QPointer<RouteMainController> main(m_settings.routeMainController);
    const QPointer<FloatingBottomPanelController> panel(m_settings.floatingBottomPanelController);
    QMetaObject::invokeMethod(
        this,
        [main, panel] {
            if (main)
                main->hidePanels();
            if (panel)
                panel->hidePanel();
        },
        Qt::QueuedConnection);
}

void RouteDesktopVisibleRadio::didPop()
{
    RouteStateBase::didPop();
    if (m_isPopped)
        return;
    platform::wakeLock().disable();
    removeFullScreenPage();
    // From here on the destructor leaves the wake lock alone, and neither enterFullScreen() nor
    // exitVisibleRadio() does anything more to the route or window mode.
    m_isPopped = true;
    m_exitTimer.cancel();
    if (PlayerProvider *player = m_settings.playerProvider) {
        // Called whatever became of the pause() in didPush(), whose outcome is not kept.
        toolkit::fireAndForget(player->play(), QString::fromLatin1(kTag));
        if (DesktopAudioHandler *handler = player->audioHandler())
            handler->setVideoPlaying(false);
    }
    // After the current frame; the screen itself may be gone by then.
    const QPointer<RouteMainController> main(m_settings.routeMainController);
    const QPointer<FloatingBottomPanelController> panel(m_settings.floatingBottomPanelController);
    // A queued call needs a living context object, and this screen may not last that long. The
    // panel controller is used when it exists, otherwise the main one; with neither there is
    // nothing to bring back.
    QObject *context = panel ? static_cast<QObject *>(panel.data()) : static_cast<QObject *>(main.data());
    if (!context)
        return;
    QMetaObject::invokeMethod(
        context,
        [main, panel] {
            if (panel)
                panel->showingPanel();
            // The page may have changed meanwhile, so the main panels return only when the on-air
            // tab is selected at the time of the call.
            if (main && main->selectedPage() == RouteMainController::kOnairTab)
                main->showPanels();
        },
        Qt::QueuedConnection);
}

void RouteDesktopVisibleRadio::exitVisibleRadio()
{
    // The full-screen page sits on the root navigator, and taking this route off its own navigator
    // would not remove it.
    removeFullScreenPage();
    toolkit::Route *route = toolkit::Route::of(this);
    // The timer and a lifecycle change can both ask for the exit, and either can come while the
    // screen has no active route; such a call ends here.
    if (m_isPopped || !route || !route->isActive())
        return;
    toolkit::Navigator *navigator = route->navigator();
    if (!navigator)
        return;
    if (route->isCurrent()) {
        navigator->pop();
    } else {
        // Under another page: taken out without a pop, so its undoing runs here.
        navigator->removeRoute(route);
        didPop();
    }
}

void RouteDesktopVisibleRadio::onLifecycleStateChanged(AppLifecycleState state)
{
    switch (state) {
    case AppLifecycleState::detached:
    case AppLifecycleState::hidden:
    case AppLifecycleState::paused:
        exitVisibleRadio();
        break;
    case AppLifecycleState::resumed:
    case AppLifecycleState::inactive:
        break;
    }
}

void RouteDesktopVisibleRadio::enterFullScreen()
{
    // showFullScreen() sets the flag before its first suspension, so a second press while the page
    // is open is turned away here.
    if (m_isFullScreen || m_isPopped)
        return;
    toolkit::fireAndForget(showFullScreen(), QString::fromLatin1(kTag));
}

QCoro::Task<void> RouteDesktopVisibleRadio::showFullScreen()
{
    auto alive = lifeGuard();
    auto *root = qobject_cast<toolkit::Navigator *>(RoziziNavigator::getRootNavigatorContext(this, true));
    // Tested before the window is changed: without a root navigator it stays as it is.
    if (!root)
        co_return;
    platform::windowManager().setFullScreen(true);
    m_isFullScreen = true;
    PlayerWidget::Settings settings;
    // The same engine player is shared, so the stream is not opened a second time for full screen.
    settings.player = m_player.get();
    settings.title = m_settings.title;
    settings.start = m_settings.start;
    settings.end = m_settings.end;
    settings.isFullScreen = true;
    // Its action takes its own page away (only while that page is still there).
    settings.fullScreenAction = [](QWidget *context) {
        toolkit::Route *page = toolkit::Route::of(context);
        // The lambda captures nothing and finds its route through the widget it is given, so it
        // does not depend on this screen.
        if (page && page->isActive() && page->navigator())
            page->navigator()->removeRoute(page);
    };
    auto *route = new toolkit::PageRoute([settings] { return new PlayerWidget(settings); });
    m_fullScreenRoute = route;
    auto shown = root->push(route);
    // Resumes only when the page has left the navigator. The window mode is restored before the
    // guard is tested, because that is needed even if this screen was deleted meanwhile.
    co_await std::move(shown);
    // The page is gone: by its action, its back button, or this screen closing.
    platform::windowManager().setFullScreen(false);
    if (!alive)
        co_return;
    if (!fullScreenRoute()) {
        m_isFullScreen = false;
        m_fullScreenRoute = nullptr;
    }
}

void RouteDesktopVisibleRadio::removeFullScreenPage()
{
    if (!m_isFullScreen)
        return;
    // Cleared before the route is removed: the removal may resume showFullScreen() or lead back
    // here, and a nested call then returns at once.
    m_isFullScreen = false;
    if (toolkit::Route *page = fullScreenRoute())
        page->navigator()->removeRoute(page);
    m_fullScreenRoute = nullptr;
    platform::windowManager().setFullScreen(false);
}
