#pragma once

#include "app/controllers/sliding_up_panel_controller.h"
#include "toolkit/change_notifier.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class ControlEmojiContainerMessenger;
class FloatingBottomPanelController;

// What the slide chat needs of the floating bottom panel it lives in: the room the panel
// takes below the chat, its dock animation (which the chat moves while it is dragged, unless
// the programme home has docked the panel), and whether its chat slot is closed. notifier()
// tells of the panel's changes.
class SlideChatDock
{
public:
    virtual ~SlideChatDock() = default;

    virtual toolkit::ChangeNotifier &notifier() = 0;
    virtual double innerChatPaddingSize() const = 0;
    virtual bool dockRequested() const = 0;
    virtual bool isChatPanelClose() const = 0;
    virtual double dockValue() const = 0;
    // Jumps the dock animation to value.
    virtual void setDockValue(double value) = 0;
    // Runs the dock animation from its value to 1 (docked) / to 0 (floating).
    virtual void dockForward() = 0;
    virtual void dockReverse() = 0;
    // Whether the panel that holds the chat shows at all (a page may send it away).
    virtual bool panelShowing() const { return true; }
};

// The slide chat of the main screen: the chat panel that the listener pulls up out of the
// floating bottom panel. Collapsed (120 high) it shows the chat preview; open (nearly the
// window's height) the chat board. While it is dragged the floating bottom panel docks along
// with it; it closes by itself when the panel's chat slot closes while the chat is fully
// open, and when the station changes (the main screen calls panelClose).
//
// The animation value runs from 0 (collapsed) to 1 (open); the preview fades out over its
// first 5 % and the board fades in between 10 % and 20 %. The controller never notifies;
// animationChanged tells the view of every change of the value.
class ControlSlideChatController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    static constexpr int kMinHeight = 120;
    // Two app bars (56 each) and the drag handle (15) stay clear above the open panel.
    static constexpr int kMaxHeightReserve = 56 + 56 + 15 + 0;
    static constexpr double kDockFollowEnd = 0.7;
    static constexpr int kAnimationMs = 300;

    ControlSlideChatController(ControlEmojiContainerMessenger &emojiMessenger, SlideChatDock &dock, QObject *parent = nullptr);
    // In the main screen's floating bottom panel.
    ControlSlideChatController(ControlEmojiContainerMessenger &emojiMessenger, FloatingBottomPanelController &floatingBottomPanel,
                               QObject *parent = nullptr);
    ~ControlSlideChatController() override;

    ControlEmojiContainerMessenger &emojiMessenger() const { return *m_emojiMessenger; }
    SlideChatDock &dock() const { return *m_dock; }
    SlidingUpPanelController &panelController() { return m_panelController; }

    double innerChatPaddingSize() const;
    // The open panel's height in a window of windowHeight.
    int maxHeight(int windowHeight) const;

    double aniValue() const { return m_aniValue; }
    // From 1 to 0 over the interval 0.0–0.05 of the animation, eased in and out.
    double previewFade() const { return previewFadeAt(m_aniValue); }
    // From 0 to 1 over 0.1–0.2.
    double mainFade() const { return mainFadeAt(m_aniValue); }
    static double previewFadeAt(double value);
    static double mainFadeAt(double value);
    // The board is present above 0, the preview below 0.2.
    bool isBoardPresent() const { return m_aniValue > 0.0; }
    bool isPreviewPresent() const { return m_aniValue < 0.2; }

    // The widget that takes the keyboard focus whenever the panel moves.
    void setFocusTarget(QWidget *widget) { m_focusTarget = widget; }

    void panelClose();
    void onPanelClick();
    void onPanelSlide(double position);
    void onPanelOpened();
    void onPanelClosed();
    void checkChatClose();

Q_SIGNALS:
    void animationChanged(double value);
    // panelClose was asked (whether a panel was open or not).
    void panelClosed();

private:
    void setAniValue(double value);

    ControlEmojiContainerMessenger *m_emojiMessenger;
    SlideChatDock *m_dock = nullptr;
    std::unique_ptr<SlideChatDock> m_ownDock;
    SlidingUpPanelController m_panelController;
    QPointer<QWidget> m_focusTarget;
    double m_aniValue = 0.0;
};
