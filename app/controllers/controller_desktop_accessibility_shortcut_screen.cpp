/*
 * Runs a spoken shortcut menu from the keyboard: Tab opens it and then steps through its items,
 * Enter carries out the selected one, and Escape or a timeout hides it. onSubmitKey() decides
 * whether a key belongs to the menu, and onSubmitAccessibilityKey() applies it and arms the lock
 * and hide timers. Each accepted Tab queues a narration that fades the player down, speaks and
 * fades it up again. Player, stations and window are reached through the Services functions, and
 * m_fadeGeneration lets a newer fade overrule an older one.
 */
#include "app/controllers/controller_desktop_accessibility_shortcut_screen.h"

#include "app/desktop/desktop_audio_handler.h"
#include "app/managers/manager_navigator.h"
#include "app/managers/manager_player_provider.h"
#include "app/managers/manager_station.h"
#include "app/utils/logger.h"
#include "platform/platform_services.h"
#include "platform/short_sound_player.h"
#include "toolkit/fire_and_forget.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

constexpr auto kTag = "DesktopAccessibilityShortcutScreen";

} // namespace

const QStringList &DesktopAccessibilityShortcutScreenController::labels()
{
    // The order is a contract with narrationClips() and onSubmitEnter(): 0 to 2 are channels, 3
    // plays, 4 pauses and 5 closes the window.
    static const QStringList names{QStringLiteral("zeVU"), QStringLiteral("riZU"), QStringLiteral("VOVE7"),
                                   QStringLiteral("재생"), QStringLiteral("멈춤"), QStringLiteral("종료")};
    return names;
}

const QStringList &DesktopAccessibilityShortcutScreenController::narrationClips()
{
    static const QStringList clips = [] {
        QStringList list;
        // Same order as labels(), since one index selects both the label and the clip.
        for (const char *name : {"music_fm", "standard_fm", "vove7", "play", "stop", "close"})
            list.append(QStringLiteral(":/assets/audios/audio_narration/%1.wav").arg(QLatin1String(name)));
        return list;
    }();
    return clips;
}

QString DesktopAccessibilityShortcutScreenController::keyName(Key key)
{
    switch (key) {
    case Key::tab:
        return QStringLiteral("Tab");
    case Key::enter:
        return QStringLiteral("Enter");
    case Key::escape:
        return QStringLiteral("Escape");
    case Key::other:
        break;
    }
    return QStringLiteral("Other");
}

DesktopAccessibilityShortcutScreenController::Services DesktopAccessibilityShortcutScreenController::forMainScreen(
    std::function<bool()> enableTest, QWidget *screen, PlayerProvider &player, StationManager &stations)
{
    Services services;
    services.enableTest = std::move(enableTest);
    // The functions can be called after the screen, player or station manager has been destroyed,
    // so they hold guarded pointers and then do nothing or return 0 or no value.
    QPointer<QWidget> screenRef(screen);
    QPointer<PlayerProvider> playerRef(&player);
    QPointer<StationManager> stationsRef(&stations);
    services.currentChannel = [stationsRef] { return stationsRef ? stationsRef->currentChannelIndex() : 0; };
    services.selectChannel = [screenRef, stationsRef](int channel) {
        // The screen goes back to its first navigator before the channel changes; if no navigator
        // is found, only that step is skipped.
        if (NavigatorManager *navigators = screenRef ? NavigatorManager::of(screenRef.data()) : nullptr)
            navigators->returnToFirstNavigator();
        if (stationsRef)
            stationsRef->setCurrentChannelIndex(channel);
    };
    services.engineVolume = [playerRef]() -> std::optional<double> {
        if (!playerRef || !playerRef->audioHandler())
            return std::nullopt;
        return playerRef->audioHandler()->getVolume();
    };
    services.setVolume = [playerRef](double volume) {
        if (playerRef)
            playerRef->setVolume(volume);
    };
    services.play = [playerRef] {
        if (playerRef && playerRef->audioHandler())
            toolkit::fireAndForget(playerRef->audioHandler()->play(), QString::fromLatin1(kTag));
    };
    services.pause = [playerRef] {
        if (playerRef && playerRef->audioHandler())
            toolkit::fireAndForget(playerRef->audioHandler()->pause(), QString::fromLatin1(kTag));
    };
    return services;
}

DesktopAccessibilityShortcutScreenController::DesktopAccessibilityShortcutScreenController(Services services, QObject *parent)
    : ChangeNotifier(parent)
    , m_services(std::move(services))
{
    if (!m_services.playNarration) {
        // Made only when no narration function was supplied. The controller owns the player, and
        // the function below borrows it through a plain pointer.
        m_narrationPlayer = std::make_unique<platform::ShortSoundPlayer>(QStringLiteral("audioNarration"), kNarrationPlayerId);
        m_services.playNarration = [player = m_narrationPlayer.get()](int index) {
            // The engine plays at most its full volume.
            player->play(narrationClips().value(index), 2.0);
        };
    }
    if (!m_services.closeWindow)
        m_services.closeWindow = [] { platform::windowManager().close(); };
}

DesktopAccessibilityShortcutScreenController::~DesktopAccessibilityShortcutScreenController()
{
    dispose();
}

void DesktopAccessibilityShortcutScreenController::dispose()
{
    // The destructor calls this again after an explicit dispose(), so a second call must do
    // nothing.
    if (m_disposed)
        return;
    // Set before the waiting fade is released below, so that the narration it resumes sees the
    // flag and stops.
    m_disposed = true;
    m_tabLockTimer.cancel();
    m_enterLockTimer.cancel();
    m_hideTimer.cancel();
    m_fadeFrames.stop();
    // Makes frame callbacks and queued completions of the running fade recognise themselves as
    // outdated.
    ++m_fadeGeneration;
    if (m_fadeDone)
        m_fadeDone->complete();
    if (m_narrationPlayer)
        m_narrationPlayer->dispose();
}

int DesktopAccessibilityShortcutScreenController::currentChannel() const
{
    return m_services.currentChannel ? m_services.currentChannel() : 0;
}

// Returns true when the menu has used up the key, and false when the screen should handle it.
bool DesktopAccessibilityShortcutScreenController::onSubmitKey(Key key)
{
    // The screen is asked at every key (asking has its own effects there).
    if (m_disposed || !m_services.enableTest || !m_services.enableTest())
        return false;
    if (key == Key::other)
        return false;
    // A locked key is swallowed rather than passed on, so quick repeats reach neither the menu nor
    // the screen.
    if ((m_blockedTab && *m_blockedTab == key) || (m_blockedEnter && *m_blockedEnter == key)) {
        Logger::debug(kTag, QStringLiteral("[%1, %2] %3 is blocked")
                                .arg(m_blockedTab ? keyName(*m_blockedTab) : QStringLiteral("null"),
                                     m_blockedEnter ? keyName(*m_blockedEnter) : QStringLiteral("null"), keyName(key)));
        return true;
    }
    switch (key) {
    case Key::tab:
        onSubmitAccessibilityKey(Key::tab);
        return true;
    case Key::enter:
        // While the menu is hidden, Enter belongs to whatever has the focus on the screen.
        if (!m_isShowing) {
            Logger::debug(kTag, keyName(key) + QStringLiteral(" is dismissed"));
            return false;
        }
        onSubmitAccessibilityKey(Key::enter);
        return true;
    case Key::escape:
        // Only the shown menu answers Escape: anywhere else it belongs to the screen (a
        // dialog closing), and the volume is not touched.
        if (!m_isShowing)
            return false;
        // Otherwise the timer would later run hide() for a menu that is already closed.
        m_hideTimer.cancel();
        m_isShowing = false;
        // Takes over from a fade-down in progress, so the player's volume comes back without
        // waiting for the narration.
        toolkit::fireAndForget(animateFadeTo(1.0), QString::fromLatin1(kTag));
        // The next opening starts at the current channel, not at the item left behind.
        m_selectedIndex = currentChannel();
        notifyListeners();
        return true;
    case Key::other:
        break;
    }
    return false;
}

void DesktopAccessibilityShortcutScreenController::onSubmitAccessibilityKey(Key key)
{
    Logger::info(kTag, keyName(key));
    // Each accepted key restarts the countdown, so the menu goes away kHideMs after the last one.
    m_hideTimer.cancel();
    if (key == Key::tab) {
        m_tabLockTimer.cancel();
        // Must run before m_isShowing is set below: it reads the flag to tell the Tab that opens
        // the menu from one that moves the selection.
        onSubmitTab();
        m_tabLockTimer = platform::scheduler().singleShot(
            kTabLockMs, [this] { m_blockedTab.reset(); }, this);
        // Locks Tab alone; Enter can still follow at once.
        m_blockedTab = Key::tab;
    } else if (key == Key::enter) {
        m_enterLockTimer.cancel();
        onSubmitEnter();
        m_enterLockTimer = platform::scheduler().singleShot(
            kEnterLockMs, [this] { m_blockedEnter.reset(); }, this);
        m_blockedEnter = Key::enter;
    }
    if (m_disposed)
        return; // the quit item closed everything
    m_hideTimer = platform::scheduler().singleShot(
        kHideMs, [this] { hide(); }, this);
    m_isShowing = true;
    notifyListeners();
}

void DesktopAccessibilityShortcutScreenController::hide()
{
    m_isShowing = false;
    m_selectedIndex = currentChannel();
    notifyListeners();
}

void DesktopAccessibilityShortcutScreenController::onSubmitTab()
{
    // After the last item the selection wraps to the first. The opening Tab does not move it, so
    // the item already selected is the first one spoken.
    if (m_isShowing)
        m_selectedIndex = (m_selectedIndex + 1) % kItemCount;
    else
        setMaxVolume();
    notifyListeners();
    // Copied now because the selection may have moved by the time the queued call runs.
    const int index = m_selectedIndex;
    // After the key event has been handled.
    QPointer<DesktopAccessibilityShortcutScreenController> self(this);
    QMetaObject::invokeMethod(
        this, [self, index] {
            if (self && !self->m_disposed)
                toolkit::fireAndForget(self->narrationSequence(index), QString::fromLatin1(kTag));
        },
        Qt::QueuedConnection);
}

QCoro::Task<void> DesktopAccessibilityShortcutScreenController::narrationSequence(int index)
{
    QPointer<DesktopAccessibilityShortcutScreenController> self(this);
    // A newer fade also ends this wait, and the sequence then goes on to its next step.
    co_await animateFadeTo(0.0);
    // self is tested first, because m_disposed cannot be read once the controller is destroyed.
    if (!self || m_disposed)
        co_return;
    playNarration(index);
    co_await platform::scheduler().sleep(kNarrationWaitMs);
    if (!self || m_disposed)
        co_return;
    co_await animateFadeTo(1.0);
}

void DesktopAccessibilityShortcutScreenController::playNarration(int index)
{
    if (index >= 0 && index < kItemCount && m_services.playNarration)
        m_services.playNarration(index);
}

void DesktopAccessibilityShortcutScreenController::onSubmitEnter()
{
    if (!m_isShowing)
        return;
    const int index = m_selectedIndex;
    // For the first three items the menu index is the channel index itself.
    if (index >= 0 && index <= 2) {
        if (m_services.selectChannel)
            m_services.selectChannel(index);
    } else if (index == 3 && m_services.play) {
        m_services.play();
    } else if (index == 4 && m_services.pause) {
        m_services.pause();
    } else if (index == 5 && m_services.closeWindow) {
        m_services.closeWindow();
    }
}

void DesktopAccessibilityShortcutScreenController::setMaxVolume()
{
    const std::optional<double> volume = m_services.engineVolume ? m_services.engineVolume() : std::nullopt;
    // No engine or a volume of 0 counts as 1.0; a captured 0 would make every product in
    // applyFadeVolume() 0 and leave the player silent.
    m_capturedVolume = volume && *volume > 0.0 ? *volume : 1.0;
}

// Scales the captured volume by the fade: 0.6 captured at a fade of 0.5 sets 0.3.
void DesktopAccessibilityShortcutScreenController::applyFadeVolume()
{
    // Only a volume this menu captured is ever set.
    if (m_capturedVolume && m_services.setVolume)
        m_services.setVolume(*m_capturedVolume * m_fade);
}

QCoro::Task<void> DesktopAccessibilityShortcutScreenController::animateFadeTo(double target)
{
    // A newer fade takes over; the one it replaces ends where it is.
    ++m_fadeGeneration;
    m_fadeFrames.stop();
    if (m_fadeDone) {
        // Taken out of the member before completing, because the resumed waiter may start a fade
        // and store its own completer there.
        auto previous = *m_fadeDone;
        m_fadeDone.reset();
        previous.complete();
    }
    // Already at the target: nothing to wait for. This also keeps the duration above 0 for the
    // division in the frame callback.
    if (m_disposed || m_fade == target)
        co_return;
    const quint64 generation = m_fadeGeneration;
    const double from = m_fade;
    // The time is proportional to the distance, so the speed stays the same: from 0.25 to 1 takes
    // three quarters of kFadeMs.
    const double duration = kFadeMs * std::abs(target - from);
    const qint64 start = toolkit::animationTicker().nowMs();
    toolkit::Completer<void> done;
    m_fadeDone = done;
    QPointer<DesktopAccessibilityShortcutScreenController> self(this);
    m_fadeFrames = toolkit::animationTicker().everyFrame([self, generation, from, target, duration, start] {
        // A frame of a replaced fade must not overwrite the value the newer one is moving.
        if (!self || self->m_fadeGeneration != generation)
            return;
        // Capped at 1 so that a late frame does not overshoot the target.
        const double t = std::min(1.0, double(toolkit::animationTicker().nowMs() - start) / duration);
        self->m_fade = from + (target - from) * t;
        self->applyFadeVolume();
        if (t < 1.0)
            return;
        // Ends outside the frame callback: the waiter may start the next fade at once.
        QMetaObject::invokeMethod(
            self.data(), [self, generation] {
                // A new fade may have begun since this call was queued; its frames and completer
                // must be left alone.
                if (!self || self->m_fadeGeneration != generation)
                    return;
                self->m_fadeFrames.stop();
                // Frames keep coming until the stop above, so several completions can be queued;
                // the later ones find no completer.
                if (self->m_fadeDone) {
                    auto finished = *self->m_fadeDone;
                    self->m_fadeDone.reset();
                    finished.complete();
                }
            },
            Qt::QueuedConnection);
    });
    // Resumes when the fade finishes, is replaced or is cut off by dispose(), so callers must
    // check that the controller still exists.
    co_await done;
}
