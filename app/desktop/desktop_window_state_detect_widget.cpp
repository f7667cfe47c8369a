/*
 * Wraps one child in a layout without margins and answers the window manager's signals by setting
 * the window back to the size DesktopWindowSize holds. That size is read anew at each signal, so a
 * size stored later for another screen or mode is followed without telling this widget. The close
 * signal goes to the player's disposal instead.
 */
#include "app/desktop/desktop_window_state_detect_widget.h"

#include "app/desktop/desktop_window_size.h"
#include "app/utils/logger.h"
#include "platform/window_manager.h"
#include "toolkit/fire_and_forget.h"

#include <QVBoxLayout>

namespace {
constexpr auto kTag = "DesktopWindowStateDetectWidget";
}

DesktopWindowStateDetectWidget::DesktopWindowStateDetectWidget(QWidget *child, PlayerRelease player,
                                                               platform::IWindowManager &windowManager, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
    , m_player(std::move(player))
    , m_windowManager(&windowManager)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);

    using WM = platform::IWindowManager;
    connect(&windowManager, &WM::blurred, this, &DesktopWindowStateDetectWidget::onBlur);
    connect(&windowManager, &WM::closed, this, &DesktopWindowStateDetectWidget::onClose);
    connect(&windowManager, &WM::maximized, this, &DesktopWindowStateDetectWidget::onMaximize);
    // onMaximize() only asks for the maximise to be undone; the fixed size is set when the manager
    // reports that here.
    connect(&windowManager, &WM::unmaximized, this, &DesktopWindowStateDetectWidget::restoreSize);
    connect(&windowManager, &WM::resized, this, &DesktopWindowStateDetectWidget::restoreSize);
    connect(&windowManager, &WM::leftFullScreen, this, &DesktopWindowStateDetectWidget::onLeaveFullScreen);
}

void DesktopWindowStateDetectWidget::onBlur()
{
    if (!m_windowManager)
        return;
    const QSize size = m_windowManager->size();
    const bool maximized = m_windowManager->isMaximized();
    // A maximised window is skipped, since its size differs by nature and undoing it is the work
    // of onMaximize().
    if (!maximized && size != DesktopWindowSize::kDesktopWindowSize())
        restoreSize();
}

void DesktopWindowStateDetectWidget::onClose()
{
    // Either function may be empty, and calling an empty std::function throws. Without an engine
    // that is set up, the disposal is not started at all.
    if (!m_player.engineReady || !m_player.engineReady() || !m_player.dispose)
        return;
    Logger::info(kTag, QStringLiteral("window closed: releasing the player"));
    // A signal handler cannot wait for a coroutine, so the disposal runs on by itself.
    toolkit::fireAndForget(m_player.dispose(), QString::fromLatin1(kTag));
}

void DesktopWindowStateDetectWidget::onMaximize()
{
    if (m_windowManager)
        m_windowManager->unmaximize();
}

void DesktopWindowStateDetectWidget::onLeaveFullScreen()
{
    if (!m_windowManager)
        return;
    // A size that differs first, so that the window manager lays the window out again.
    const QSize fixed = DesktopWindowSize::kDesktopWindowSize();
    // With a fixed size of 432 x 768 the window first becomes 432 x 767.
    m_windowManager->setSize(QSize(fixed.width(), fixed.height() - 1));
    // Queued, so that control returns to the event loop between the two sizes; set back to back,
    // they could end up as no change. Qt drops the call if this widget is destroyed first.
    QMetaObject::invokeMethod(this, &DesktopWindowStateDetectWidget::restoreSize, Qt::QueuedConnection);
}

void DesktopWindowStateDetectWidget::restoreSize()
{
    if (m_windowManager)
        m_windowManager->setSize(DesktopWindowSize::kDesktopWindowSize());
}
