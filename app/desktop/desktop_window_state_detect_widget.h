#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace platform {
class IWindowManager;
}

// Shows its child unchanged and keeps the window at its one fixed size
// (DesktopWindowSize::kDesktopWindowSize) whatever the window manager or the user does: a
// maximise is undone at once, every resize, un-maximise or exit from full screen ends at
// the fixed size, and a blur repairs a size that changed without a resize event. When the
// window closes it releases the player, once the player's audio engine has been set up.
class DesktopWindowStateDetectWidget : public QWidget
{
    Q_OBJECT
public:
    // The player as the window's closing needs it: whether its audio engine has been set
    // up, and its disposal (which releases the engine).
    struct PlayerRelease
    {
        std::function<bool()> engineReady;
        std::function<QCoro::Task<void>()> dispose;
    };

    DesktopWindowStateDetectWidget(QWidget *child, PlayerRelease player, platform::IWindowManager &windowManager,
                                   QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }

private:
    void onBlur();
    void onClose();
    void onMaximize();
    void onLeaveFullScreen();
    void restoreSize();

    QWidget *m_child;
    PlayerRelease m_player;
    QPointer<platform::IWindowManager> m_windowManager;
};
