#pragma once

#include "platform/scheduler.h"
#include "toolkit/animation_ticker.h"
#include "toolkit/change_notifier.h"
#include "toolkit/completer.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class NavigatorManager;
class QWidget;
class PlayerProvider;
class StationManager;

namespace platform {
class ShortSoundPlayer;
}

// The keyboard menu of the on-air screen: Tab shows it and steps through six items (the
// three channels, play, pause, quit) while a recorded voice names each, with the radio faded
// out around the voice; Enter carries out the item shown; Escape hides it. Tab is locked for
// 1 s after a Tab, Enter for 5 s after an Enter, and the menu hides 5 s after the last key.
// Keys count only while enableTest answers true.
class DesktopAccessibilityShortcutScreenController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    enum class Key {
        tab,
        enter,
        escape,
        other
    };

    static constexpr int kItemCount = 6;
    static constexpr qint64 kFadeMs = 500;
    static constexpr qint64 kTabLockMs = 1000;
    static constexpr qint64 kEnterLockMs = 5000;
    static constexpr qint64 kHideMs = 5000;
    static constexpr qint64 kNarrationWaitMs = 1000;
    static constexpr int kNarrationPlayerId = 7; // the media engine's player "audioNarration"

    static const QStringList &labels();         // "zeVU", "riZU", "VOVE7", "재생", "멈춤", "종료"
    static const QStringList &narrationClips(); // ":/assets/audios/audio_narration/<name>.wav"

    struct Services
    {
        std::function<bool()> enableTest;
        // The current channel, and the channel items' action: back to the first navigator's
        // home, then that channel.
        std::function<int()> currentChannel;
        std::function<void(int channel)> selectChannel;
        // The audio engine's volume; nothing when there is no engine.
        std::function<std::optional<double>()> engineVolume;
        // Sets the player's volume.
        std::function<void(double volume)> setVolume;
        // Play and pause through the audio engine, when it exists.
        std::function<void()> play;
        std::function<void()> pause;
        // Starts the clip of an item without waiting for it; by default the narration player.
        std::function<void(int index)> playNarration;
        // Closes the window (the quit item); by default the window manager's close.
        std::function<void()> closeWindow;
    };
    // The services of the main screen (screen: a widget under the navigator manager).
    static Services forMainScreen(std::function<bool()> enableTest, QWidget *screen, PlayerProvider &player,
                                  StationManager &stations);

    explicit DesktopAccessibilityShortcutScreenController(Services services, QObject *parent = nullptr);
    ~DesktopAccessibilityShortcutScreenController() override;

    bool isShowing() const { return m_isShowing; }
    int selectedIndex() const { return m_selectedIndex; }
    QString selectedLabel() const { return labels().value(m_selectedIndex); }
    std::optional<Key> blockedTabKey() const { return m_blockedTab; }
    std::optional<Key> blockedEnterKey() const { return m_blockedEnter; }
    // The fade's position: 0 silent, 1 at the captured volume.
    double fadeValue() const { return m_fade; }

    // A key went down (enableTest is asked for every key); true when the menu took it (the
    // application then does not see it).
    bool onSubmitKey(Key key);

    void dispose();

    static QString keyName(Key key);

private:
    void onSubmitAccessibilityKey(Key key);
    void onSubmitTab();
    void onSubmitEnter();
    void setMaxVolume();
    QCoro::Task<void> narrationSequence(int index);
    QCoro::Task<void> animateFadeTo(double target);
    void playNarration(int index);
    void applyFadeVolume();
    void hide();
    int currentChannel() const;

    Services m_services;
    std::unique_ptr<platform::ShortSoundPlayer> m_narrationPlayer;
    bool m_isShowing = false;
    int m_selectedIndex = 0;
    std::optional<Key> m_blockedTab;
    std::optional<Key> m_blockedEnter;
    platform::ScheduledTimer m_tabLockTimer;
    platform::ScheduledTimer m_enterLockTimer;
    platform::ScheduledTimer m_hideTimer;
    double m_fade = 0.0;
    std::optional<double> m_capturedVolume;
    toolkit::AnimationTicker::Handle m_fadeFrames;
    std::optional<toolkit::Completer<void>> m_fadeDone;
    quint64 m_fadeGeneration = 0;
    bool m_disposed = false;
};
