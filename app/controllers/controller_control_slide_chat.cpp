/*
 * Turns the position of the sliding chat panel into an animation value and carries the surrounding
 * panel's dock along with it. The slide, opened and closed handlers all go through setAniValue(),
 * the one place that changes the value and emits animationChanged. In the other direction, a
 * change in the dock runs checkChatClose(), which may close the chat. Both constructors end with
 * m_dock set, so the rest of the code does not care which kind of dock it has.
 */
#include "app/controllers/controller_control_slide_chat.h"

#include "app/controllers/control_emoji_container_messenger.h"
#include "app/controllers/controller_floating_bottom_panel.h"

#include <QEasingCurve>
#include <QPointF>

#include <algorithm>
#include <cmath>

namespace {

// The part of value within [begin, end] as 0 to 1, eased in and out.
double interval(double value, double begin, double end)
{
    // Built once, on the first call, and shared by both fades.
    static const QEasingCurve easeInOut = [] {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
        return curve;
    }();
    // For 0.1 to 0.2 a value of 0.15 gives 0.5, and 0.05 is clamped to 0. begin and end must
    // differ, or this divides by zero.
    const double t = std::clamp((value - begin) / (end - begin), 0.0, 1.0);
    return easeInOut.valueForProgress(t);
}

// The floating bottom panel of the main screen. It floats with its advertisement strip and
// chat slot open and docks at once, without a dock animation of its own to move.
class FloatingBottomPanelDock : public SlideChatDock
{
public:
    explicit FloatingBottomPanelDock(FloatingBottomPanelController &panel)
        : m_panel(panel)
    {
    }
    toolkit::ChangeNotifier &notifier() override { return m_panel; }
    double innerChatPaddingSize() const override { return m_panel.innerChatPaddingSize(); }
    bool dockRequested() const override { return m_panel.dockRequested(); }
    bool isChatPanelClose() const override { return m_panel.isChatPanelClose(); }
    double dockValue() const override { return m_panel.dockAnimationController().value(); }
    void setDockValue(double value) override { m_panel.dockAnimationController().setValue(value); }
    void dockForward() override { m_panel.dockAnimationController().forward(); }
    void dockReverse() override { m_panel.dockAnimationController().reverse(); }
    bool panelShowing() const override { return m_panel.panelShowing(); }

private:
    FloatingBottomPanelController &m_panel;
};

} // namespace

ControlSlideChatController::ControlSlideChatController(ControlEmojiContainerMessenger &emojiMessenger, SlideChatDock &dock,
                                                       QObject *parent)
    : ChangeNotifier(parent)
    , m_emojiMessenger(&emojiMessenger)
    , m_dock(&dock)
{
    // This dock is borrowed, not owned: it must outlive the controller, which keeps a plain
    // pointer to it.
    connect(&dock.notifier(), &toolkit::ChangeNotifier::changed, this, &ControlSlideChatController::checkChatClose);
}

ControlSlideChatController::ControlSlideChatController(ControlEmojiContainerMessenger &emojiMessenger,
                                                       FloatingBottomPanelController &floatingBottomPanel, QObject *parent)
    : ChangeNotifier(parent)
    , m_emojiMessenger(&emojiMessenger)
    , m_ownDock(std::make_unique<FloatingBottomPanelDock>(floatingBottomPanel))
{
    // m_dock points at the adapter held by m_ownDock; the adapter in turn only refers to the
    // panel, which must outlive the controller.
    m_dock = m_ownDock.get();
    connect(&m_dock->notifier(), &toolkit::ChangeNotifier::changed, this, &ControlSlideChatController::checkChatClose);
}

ControlSlideChatController::~ControlSlideChatController() = default;

double ControlSlideChatController::innerChatPaddingSize() const
{
    return m_dock->innerChatPaddingSize();
}

int ControlSlideChatController::maxHeight(int windowHeight) const
{
    // A 900 high window with a padding of 60.4 gives 900 - 60 - 127 = 713.
    return windowHeight - int(std::lround(innerChatPaddingSize())) - kMaxHeightReserve;
}

double ControlSlideChatController::previewFadeAt(double value)
{
    return 1.0 - interval(value, 0.0, 0.05);
}

double ControlSlideChatController::mainFadeAt(double value)
{
    // Starts at 0.1, after the preview has gone at 0.05, so the two are not seen through each
    // other; in between both are at 0.
    return interval(value, 0.1, 0.2);
}

void ControlSlideChatController::setAniValue(double value)
{
    // A repeated value emits nothing. Exact comparison is enough because the end handlers set
    // exactly 0.0 and 1.0.
    if (value == m_aniValue)
        return;
    m_aniValue = value;
    Q_EMIT animationChanged(value);
}

void ControlSlideChatController::panelClose()
{
    if (m_panelController.isAttached())
        m_panelController.close();
    Q_EMIT panelClosed();
}

void ControlSlideChatController::onPanelClick()
{
    if (m_panelController.isAttached() && m_panelController.isPanelClosed())
        m_panelController.open();
}

void ControlSlideChatController::onPanelSlide(double position)
{
    if (m_emojiMessenger->isOpen())
        m_emojiMessenger->closeEmojiContainer();
    if (m_focusTarget)
        m_focusTarget->setFocus(Qt::OtherFocusReason);
    // The first 70 % of the travel covers the whole animation: position 0.35 gives 0.35 / 0.7 =
    // 0.5. From 0.7 on the value stays at 1 and the dock is left where it is until onPanelOpened()
    // runs it to its end.
    if (position < kDockFollowEnd) {
        double value = position / kDockFollowEnd;
        if (!std::isfinite(value))
            value = 0.0;
        setAniValue(value);
        if (!m_dock->dockRequested())
            m_dock->setDockValue(value);
    } else {
        setAniValue(1.0);
    }
}

void ControlSlideChatController::onPanelOpened()
{
    setAniValue(1.0);
    m_dock->dockForward();
}

void ControlSlideChatController::onPanelClosed()
{
    setAniValue(0.0);
    // A dock requested from elsewhere stays docked when the chat collapses.
    if (!m_dock->dockRequested())
        m_dock->dockReverse();
}

void ControlSlideChatController::checkChatClose()
{
    // Only a fully open panel is closed; one still being dragged is left alone. The attachment is
    // tested before the panel is asked for its position.
    if (m_dock->isChatPanelClose() && m_panelController.isAttached() && m_panelController.panelPosition() == 1.0)
        panelClose();
}
