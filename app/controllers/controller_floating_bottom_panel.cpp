/*
 * Moves the panel between docked, live and time-machine layouts by running four independent
 * animations, whose values the size and padding getters turn into pixels. A change of layout
 * starts one animation at once and leaves the rest to a follow-up one animation length later, so
 * the order of the calls is what sequences the slots. Every animation callback meets in
 * onAnimationChanged(), which repaints on each frame but tells listeners only once all four rest.
 */
#include "app/controllers/controller_floating_bottom_panel.h"

#include "app/managers/manager_player_provider.h"
#include "app/utils/logger.h"
#include "platform/platform_services.h"
#include "toolkit/page_route.h"

namespace {

constexpr auto kTag = "FloatingBottomPanelController";

} // namespace

FloatingBottomPanelController::Animation::Animation(double initial, std::function<void()> onChange)
    : m_onChange(std::move(onChange))
{
    // Set directly rather than through setValue(): its callback would query all four animations of
    // the owner while some are not yet constructed.
    m_transition.set(initial, {});
}

void FloatingBottomPanelController::Animation::setValue(double value)
{
    m_transition.set(value, {});
    m_onChange();
}

void FloatingBottomPanelController::Animation::animateTo(double target)
{
    // At rest on the target there is no run and so no callback. A running animation is redirected
    // even if its value still equals the target.
    if (!isAnimating() && value() == target)
        return;
    m_transition.run(
        target, kAnimationMs, [this](double) { m_onChange(); }, [this] { m_onChange(); });
}

// The starting values match inLive: floating, with advertisement and chat open and the time
// machine closed.
FloatingBottomPanelController::FloatingBottomPanelController(QObject *parent)
    : toolkit::ChangeNotifier(parent)
    , m_dock(0.0, [this] { onAnimationChanged(); })
    , m_adver(1.0, [this] { onAnimationChanged(); })
    , m_chat(1.0, [this] { onAnimationChanged(); })
    , m_timeMachine(0.0, [this] { onAnimationChanged(); })
{
}

FloatingBottomPanelController::~FloatingBottomPanelController()
{
    Logger::critical(kTag, QStringLiteral("No") + QString(121, QLatin1Char('!')));
}

void FloatingBottomPanelController::onAnimationChanged()
{
    Q_EMIT frameChanged();
    if (!isPanelAnimating())
        notifyListeners();
}

void FloatingBottomPanelController::afterAnimation(std::function<void()> action)
{
    // Tied to the controller only: a later call never cancels an earlier follow-up.
    platform::scheduler().singleShot(kAnimationMs, std::move(action), this).detach();
}

void FloatingBottomPanelController::toDock()
{
    if (m_panelState == FloatingBottomPanelState::inDocked) {
        Logger::warning(kTag, QStringLiteral("already in program home"));
        return;
    }
    // Saved before the overwrite. The early return above keeps a second dock from saving inDocked,
    // which would leave toFloating() no slot to reopen.
    m_savedPanelState = m_panelState;
    m_panelState = FloatingBottomPanelState::inDocked;
    m_dockRequested = true;
    dockingPanel();
    afterAnimation([this] {
        closeChatPanel();
        closeTimeMachinePanel();
        closeAdverPanel();
    });
}

void FloatingBottomPanelController::toFloating()
{
    m_panelState = m_savedPanelState;
    m_dockRequested = false;
    floatingPanel();
    // The state is read when the follow-up runs, not when it is queued, so a mode change within
    // those 150 ms decides which slot opens.
    afterAnimation([this] {
        showAdverPanel();
        if (m_panelState == FloatingBottomPanelState::inLive)
            showChatPanel();
        else if (m_panelState == FloatingBottomPanelState::inTimeMachine)
            showTimeMachinePanel();
    });
}

void FloatingBottomPanelController::checkTimeMachineMode(const PlayerProvider &player)
{
    checkTimeMachineMode(player.secTimedMachine());
}

void FloatingBottomPanelController::checkTimeMachineMode(qint64 secTimedMachine)
{
    // Leaving early loses nothing, as a later tick asks again once the panel rests.
    if (isPanelAnimating() || m_panelState == FloatingBottomPanelState::inDocked)
        return;
    // Asked at every tick of the player: a mode already reached, its slots open as it has
    // them, is left as it is.
    const bool timeMachine = secTimedMachine >= kTimeMachineFromMs;
    // Both the state and the slot values must match. At 20000 ms in inLive with chat at 1.0, this
    // is false and inTimeMachineMode() closes the chat, then opens the strip.
    const bool settled = timeMachine ? m_panelState == FloatingBottomPanelState::inTimeMachine && m_chat.value() == 0.0
                                           && m_timeMachine.value() == 1.0
                                     : m_panelState == FloatingBottomPanelState::inLive && m_chat.value() == 1.0
                                           && m_timeMachine.value() == 0.0;
    if (settled)
        return;
    if (timeMachine)
        inTimeMachineMode();
    else
        inLiveMode();
}

void FloatingBottomPanelController::inTimeMachineMode()
{
    m_panelState = FloatingBottomPanelState::inTimeMachine;
    closeChatPanel();
    afterAnimation([this] { showTimeMachinePanel(); });
}

void FloatingBottomPanelController::inLiveMode()
{
    m_panelState = FloatingBottomPanelState::inLive;
    closeTimeMachinePanel();
    afterAnimation([this] { showChatPanel(); });
}

void FloatingBottomPanelController::showingPanel()
{
    // Notifies directly, so listeners hear of it even while an animation runs.
    m_panelShowing = true;
    notifyListeners();
}

void FloatingBottomPanelController::hidePanel()
{
    m_panelShowing = false;
    notifyListeners();
}

double FloatingBottomPanelController::floatingBottomPanelSize() const
{
    // Uses the linear values, not the curved ones. Floating live gives 10 + 60 + 120 + 0 + 100 =
    // 290; floating in time-machine mode gives 10 + 60 + 0 + 40 + 100 = 210.
    return 10.0 * (1.0 - m_dock.value()) + 60.0 * m_adver.value() + 120.0 * m_chat.value() + 40.0 * m_timeMachine.value() + 100.0;
}

double FloatingBottomPanelController::innerChatPaddingSize() const
{
    // Jumps in whole steps instead of following the frames: with the dock at 0.5 the full 10 still
    // counts.
    return (isFloating() ? 10.0 : 0.0) + (isAdverOpen() ? 60.0 : 0.0) + 100.0;
}

bool FloatingBottomPanelController::isPanelAnimating() const
{
    return m_dock.isAnimating() || m_adver.isAnimating() || m_chat.isAnimating() || m_timeMachine.isAnimating();
}

double FloatingBottomPanelController::paddingAnimation() const
{
    return toolkit::PageRoute::curve(m_dock.value());
}

double FloatingBottomPanelController::adverAnimation() const
{
    return toolkit::PageRoute::curve(m_adver.value());
}

double FloatingBottomPanelController::chatPanelAnimation() const
{
    return toolkit::PageRoute::curve(m_chat.value());
}

double FloatingBottomPanelController::timeMachinePanelAnimation() const
{
    return toolkit::PageRoute::curve(m_timeMachine.value());
}
