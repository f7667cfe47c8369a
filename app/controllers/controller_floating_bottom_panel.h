#pragma once

#include "toolkit/change_notifier.h"
#include "toolkit/route_transition.h"

#include <QtGlobal>

#include <functional>

class PlayerProvider;

// Which slot of the floating bottom panel is open: the chat (live), the time-machine strip
// (listening 15 s or more behind live), or none because the panel is docked.
enum class FloatingBottomPanelState {
    inLive,
    inDocked,
    inTimeMachine
};

// The states and animations of the floating bottom panel of the main screen. On the on-air
// tab the panel floats (a margin, rounded corners, the chat or time-machine slot and the
// advertisement strip open); elsewhere it is docked (flush with the edges, only the player
// bar). Four animations of 150 ms move between the states: the dock, the advertisement
// strip, the chat slot and the time-machine strip. Each change moves the dock first and the
// slots 150 ms later, or closes one slot and opens the other 150 ms later; the follow-ups are
// one-shot delays that a later call does not cancel.
//
// The controller notifies its listeners only when no animation runs (when the last one has
// settled); frameChanged tells the panel's drawing of every animation frame.
class FloatingBottomPanelController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 150;
    // The panel's height floating with the chat slot and the advertisement strip open (its
    // tallest), and docked.
    static constexpr double kFloatingSize = 290.0;
    static constexpr double kDockedSize = 100.0;
    // The height the on-air page keeps free for the panel; never changed.
    static constexpr double kPanelReserveHeight = 346.0;
    // The player counts as live below this offset behind live.
    static constexpr qint64 kTimeMachineFromMs = 15000;

    // One of the panel's animations: a value from 0 to 1 moved linearly over 150 ms on the
    // animation ticker, from where it stands (a reversal mid-way is seamless). Running it
    // towards the end where it already stands does nothing.
    class Animation
    {
    public:
        Animation(double initial, std::function<void()> onChange);

        double value() const { return m_transition.value(); }
        bool isAnimating() const { return m_transition.isRunning(); }
        void forward() { animateTo(1.0); }
        void reverse() { animateTo(0.0); }
        // Stops a run and jumps to value (the slide chat drags the dock so).
        void setValue(double value);

    private:
        void animateTo(double target);

        toolkit::RouteTransition m_transition;
        std::function<void()> m_onChange;
    };

    explicit FloatingBottomPanelController(QObject *parent = nullptr);
    ~FloatingBottomPanelController() override;

    Animation &dockAnimationController() { return m_dock; }
    Animation &adverAnimationController() { return m_adver; }
    Animation &chatAnimationController() { return m_chat; }
    Animation &timeMachineAnimationController() { return m_timeMachine; }
    const Animation &dockAnimationController() const { return m_dock; }
    const Animation &adverAnimationController() const { return m_adver; }
    const Animation &chatAnimationController() const { return m_chat; }
    const Animation &timeMachineAnimationController() const { return m_timeMachine; }

    FloatingBottomPanelState panelState() const { return m_panelState; }
    FloatingBottomPanelState savedPanelState() const { return m_savedPanelState; }
    bool panelShowing() const { return m_panelShowing; }
    bool dockRequested() const { return m_dockRequested; }
    double panelReserveHeight() const { return kPanelReserveHeight; }

    // Docks the panel; already docked it only logs "already in program home" as a warning.
    void toDock();
    // Floats the panel again with the state it had before the last dock (also when it was
    // not docked).
    void toFloating();
    // The chat slot or the time-machine strip by the player's offset behind live; nothing
    // while an animation runs or while docked.
    void checkTimeMachineMode(const PlayerProvider &player);
    void checkTimeMachineMode(qint64 secTimedMachine);
    void inLiveMode();
    void inTimeMachineMode();

    void dockingPanel() { m_dock.forward(); }
    void floatingPanel() { m_dock.reverse(); }
    void showAdverPanel() { m_adver.forward(); }
    void closeAdverPanel() { m_adver.reverse(); }
    void showChatPanel() { m_chat.forward(); }
    void closeChatPanel() { m_chat.reverse(); }
    void showTimeMachinePanel() { m_timeMachine.forward(); }
    void closeTimeMachinePanel() { m_timeMachine.reverse(); }

    // The whole panel slid in (true) or out; notifies.
    void showingPanel();
    void hidePanel();

    // 10 × (1 − dock) + 60 × adver + 120 × chat + 40 × time machine + 100.
    double floatingBottomPanelSize() const;
    // 10 while floating, plus 60 while the advertisement strip is open, plus 100.
    double innerChatPaddingSize() const;
    bool isDocked() const { return m_dock.value() >= 1.0; }
    bool isFloating() const { return !isDocked(); }
    bool isAdverClose() const { return m_adver.value() <= 0.0; }
    bool isAdverOpen() const { return !isAdverClose(); }
    bool isChatPanelClose() const { return m_chat.value() <= 0.0; }
    bool isPanelAnimating() const;

    // The four animations under the fast-out-slow-in curve.
    double paddingAnimation() const;
    double adverAnimation() const;
    double chatPanelAnimation() const;
    double timeMachinePanelAnimation() const;

Q_SIGNALS:
    // Every frame and every end of any of the four animations, and every direct set.
    void frameChanged();

private:
    void onAnimationChanged();
    // Runs action kAnimationMs from now; later calls do not cancel it.
    void afterAnimation(std::function<void()> action);

    Animation m_dock;
    Animation m_adver;
    Animation m_chat;
    Animation m_timeMachine;
    FloatingBottomPanelState m_panelState = FloatingBottomPanelState::inLive;
    FloatingBottomPanelState m_savedPanelState = FloatingBottomPanelState::inLive;
    bool m_panelShowing = true;
    bool m_dockRequested = false;
};
