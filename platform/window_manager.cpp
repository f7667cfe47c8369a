/*
 * Drives one widget as the application's window: applies start options to it, passes on changes of
 * size, state and look, reports its state changes as signals and brings it back onto a usable
 * screen area. The widget is held in m_window, which may be null, so it is checked before use. An
 * event filter on the widget is the source of the signals and of some requests to correct its
 * place; screen changes bring the others. These requests are merged into one queued correction,
 * which runs after the current event has been dealt with.
 */
#include "platform/window_manager.h"

#include "platform/qt_window_manager.h"
#include "platform/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <functional>

namespace platform {

void IWindowManager::waitUntilReadyToShow(WindowOptions options, std::function<void()> ready)
{
    // Queued even when called from the same thread, so ready never runs inside this call. With
    // this as the context object, the call is dropped if the manager is destroyed first. Options
    // and ready are moved into the lambda because the parameters are gone by the time it runs.
    QMetaObject::invokeMethod(
        this,
        [this, options = std::move(options), ready = std::move(ready)] {
            applyOptions(options);
            if (ready)
                ready();
        },
        Qt::QueuedConnection);
}

void IWindowManager::applyOptions(const WindowOptions &options)
{
    // A size and place count for the window's normal state, so the special states are left before
    // either is set.
    if (isFullScreen())
        setFullScreen(false);
    if (isMaximized())
        unmaximize();
    if (isMinimized())
        restore();
    if (options.size)
        setSize(*options.size);
    if (options.minimumSize)
        setMinimumSize(*options.minimumSize);
    if (options.maximumSize)
        setMaximumSize(*options.maximumSize);
    // Centering works from the frame's size, so it comes after the size and the limits.
    if (options.center)
        setAlignment(WindowAlignment::center);
    if (options.backgroundColor.isValid())
        setBackgroundColor(options.backgroundColor);
    setSkipTaskbar(options.skipTaskbar);
    // Only a null title leaves the window's title alone; an empty one that is not null is still
    // set.
    if (!options.title.isNull())
        setTitle(options.title);
    setTitleBarStyle(options.titleBarStyle, options.windowButtonVisibility);
    // Last, so that the size and place set above are those the window returns to when it leaves
    // full screen.
    if (options.fullScreen)
        setFullScreen(true);
}

QtWindowManager::QtWindowManager(QWidget *window, QObject *parent)
    : IWindowManager(parent)
{
    attach(window);
    // The cast gives null under a plain QCoreApplication or without an application object, where
    // there are no screens to watch.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        for (QScreen *screen : QGuiApplication::screens())
            watchScreen(screen);
        connect(app, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
            watchScreen(screen);
            keepOnScreenSoon();
        });
        // The window of a screen that went is given to another screen at the place it had.
        connect(app, &QGuiApplication::screenRemoved, this, &QtWindowManager::keepOnScreenSoon);
        connect(app, &QGuiApplication::primaryScreenChanged, this, &QtWindowManager::keepOnScreenSoon);
    }
}

void QtWindowManager::watchScreen(QScreen *screen)
{
    connect(screen, &QScreen::geometryChanged, this, &QtWindowManager::keepOnScreenSoon);
    connect(screen, &QScreen::availableGeometryChanged, this, &QtWindowManager::keepOnScreenSoon);
}

void QtWindowManager::keepOnScreen()
{
    // In these states the frame is not the window's normal place, so there is nothing to correct.
    if (!m_window || m_window->isFullScreen() || m_window->isMaximized() || m_window->isMinimized())
        return;
    QList<QRect> areas;
    for (QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    // The frame is used rather than the inner geometry, so the title bar is counted; QWidget::move
    // also takes the frame's top left corner.
    const QRect frame = m_window->frameGeometry();
    const QPoint place = placedInside(frame, areas);
    // Moving only when the place differs keeps a correction from setting off further moves, and
    // their events, without end.
    if (place != frame.topLeft())
        m_window->move(place);
}

// Merges a burst of requests into one: the first sets the flag and queues the work, later ones
// return until it runs. A screen that reports both a new geometry and a new available geometry in
// one go causes a single correction.
void QtWindowManager::keepOnScreenSoon()
{
    if (m_keepOnScreenPending)
        return;
    m_keepOnScreenPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the work, so that a request raised by the move itself is queued anew
            // and not lost.
            m_keepOnScreenPending = false;
            keepOnScreen();
        },
        Qt::QueuedConnection);
}

QtWindowManager::~QtWindowManager()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void QtWindowManager::attach(QWidget *window)
{
    // The filter leaves the former window first, so that its events no longer arrive here.
    // Attaching null just detaches.
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

void QtWindowManager::ensureInitialized()
{
    // Qt's windows need no set-up beyond the application object.
}

std::optional<ScreenInfo> QtWindowManager::currentScreen() const
{
    // Without a window the primary screen is described; without any screen the result is empty.
    QScreen *screen = m_window ? m_window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    const double ratio = screen->devicePixelRatio();
    // Qt gives logical pixels and ScreenInfo holds device pixels: at a ratio of 1.5 a 1280x720
    // geometry becomes 1920x1080. Position and size are each rounded to the nearest pixel.
    const auto device = [ratio](const QRect &logical) {
        return QRect(qRound(logical.x() * ratio), qRound(logical.y() * ratio), qRound(logical.width() * ratio),
                     qRound(logical.height() * ratio));
    };
    return ScreenInfo{device(screen->geometry()), ratio, device(screen->availableGeometry())};
}

QSize QtWindowManager::size() const
{
    return m_window ? m_window->size() : QSize();
}

void QtWindowManager::setSize(QSize size)
{
    if (!m_window)
        return;
    // Qt clamps resize() to the current limits. A window that is not resizable has both limits at
    // its present size, so resize() would change nothing; setFixedSize moves the limits along.
    if (m_resizable)
        m_window->resize(size);
    else
        m_window->setFixedSize(size); // a window that is not resizable keeps exactly its set size
}

void QtWindowManager::setMinimumSize(QSize size)
{
    // Kept even when it cannot act yet: for a window that is not resizable it takes effect once
    // setResizable(true) applies the limits again.
    m_minimumSize = size;
    applyLimits();
}

void QtWindowManager::setMaximumSize(QSize size)
{
    m_maximumSize = size;
    applyLimits();
}

void QtWindowManager::setFixedSize(QSize size)
{
    // Both stored limits are replaced, so a later applyLimits keeps this size too: after a fixed
    // size of 400x300, setResizable(true) still leaves the window at 400x300 until other limits
    // are set.
    m_minimumSize = size;
    m_maximumSize = size;
    if (m_window)
        m_window->setFixedSize(size);
}

void QtWindowManager::setResizable(bool resizable)
{
    m_resizable = resizable;
    applyLimits();
}

void QtWindowManager::applyLimits()
{
    if (!m_window)
        return;
    if (!m_resizable) {
        // Freezes the window at its present size. The stored limits are not touched, so making it
        // resizable again brings them back.
        m_window->setFixedSize(m_window->size());
        return;
    }
    // An unset limit becomes Qt's own extreme, which also lifts an earlier fixed size. Qt resizes
    // a window that falls outside its new limits: one of 800x600 given a minimum of 900x600
    // becomes 900x600.
    m_window->setMinimumSize(m_minimumSize.value_or(QSize(0, 0)));
    m_window->setMaximumSize(m_maximumSize.value_or(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)));
}

// Two independent switches place the frame: the first picks x, the second y, and an alignment not
// named in one keeps the left or top edge. In a 1920x1040 area at 0,0 a centered 800x600 frame
// gets x = (1920 - 800) / 2 = 560 and y = (1040 - 600) / 2 = 220.
void QtWindowManager::setAlignment(WindowAlignment alignment)
{
    if (!m_window || !m_window->screen())
        return;
    const QRect area = m_window->screen()->availableGeometry();
    const QSize frame = m_window->frameGeometry().size();
    int x = area.left();
    int y = area.top();
    switch (alignment) {
    case WindowAlignment::topCenter:
    case WindowAlignment::center:
    case WindowAlignment::bottomCenter:
        x = area.left() + (area.width() - frame.width()) / 2;
        break;
    case WindowAlignment::topRight:
    case WindowAlignment::centerRight:
    case WindowAlignment::bottomRight:
        // Left plus width, because QRect::right() is one less than that and would leave the frame
        // a pixel short of the edge.
        x = area.left() + area.width() - frame.width();
        break;
    default:
        break;
    }
    switch (alignment) {
    case WindowAlignment::centerLeft:
    case WindowAlignment::center:
    case WindowAlignment::centerRight:
        y = area.top() + (area.height() - frame.height()) / 2;
        break;
    case WindowAlignment::bottomLeft:
    case WindowAlignment::bottomCenter:
    case WindowAlignment::bottomRight:
        y = area.top() + area.height() - frame.height();
        break;
    default:
        break;
    }
    // A window taller than the area (a low screen at a large scale) keeps its title bar in.
    m_window->move(placedInside(QRect(QPoint(x, y), frame), area));
}

double QtWindowManager::opacity() const
{
    return m_window ? m_window->windowOpacity() : 1.0;
}

void QtWindowManager::setOpacity(double opacity)
{
    if (m_window)
        m_window->setWindowOpacity(opacity);
}

void QtWindowManager::setTitle(const QString &title)
{
    if (m_window)
        m_window->setWindowTitle(title);
}

void QtWindowManager::setFlag(Qt::WindowType flag, bool on)
{
    // Returning when the flag already has this value also spares a visible window the hiding and
    // showing below.
    if (!m_window || m_window->windowFlags().testFlag(flag) == on)
        return;
    // Changing the flags of a shown window hides it; show it again.
    const bool wasVisible = m_window->isVisible();
    m_window->setWindowFlag(flag, on);
    if (wasVisible)
        m_window->show();
}

void QtWindowManager::setTitleBarStyle(TitleBarStyle style, bool windowButtonVisibility)
{
    Q_UNUSED(windowButtonVisibility); // a frameless window draws its own buttons
    setFlag(Qt::FramelessWindowHint, style == TitleBarStyle::hidden);
}

void QtWindowManager::setBackgroundColor(const QColor &color)
{
    if (!m_window)
        return;
    const bool translucent = color.alpha() < 255;
    m_window->setAttribute(Qt::WA_TranslucentBackground, translucent);
    if (!translucent) {
        QPalette palette = m_window->palette();
        palette.setColor(QPalette::Window, color);
        m_window->setPalette(palette);
        m_window->setAutoFillBackground(true);
    }
}

void QtWindowManager::setSkipTaskbar(bool skip)
{
    setFlag(Qt::Tool, skip);
}

void QtWindowManager::startDragging()
{
    // The native window exists only once the widget has been created, as by showing it; before
    // that there is nothing to drag. The window system carries out the move itself.
    if (m_window && m_window->windowHandle())
        m_window->windowHandle()->startSystemMove();
}

bool QtWindowManager::isFullScreen() const
{
    return m_window && m_window->isFullScreen();
}

void QtWindowManager::setFullScreen(bool fullScreen)
{
    if (!m_window || m_window->isFullScreen() == fullScreen)
        return;
    // Only the full-screen bit changes, so a window that was maximized before is maximized again
    // afterwards.
    if (fullScreen)
        m_window->setWindowState(m_window->windowState() | Qt::WindowFullScreen);
    else
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowFullScreen);
}

bool QtWindowManager::isVisible() const
{
    return m_window && m_window->isVisible();
}

void QtWindowManager::show()
{
    if (m_window)
        m_window->show();
}

bool QtWindowManager::isFocused() const
{
    return m_window && m_window->isActiveWindow();
}

void QtWindowManager::focus()
{
    if (!m_window)
        return;
    // Raising changes only the stacking order; activating is what asks for the keyboard focus.
    m_window->raise();
    m_window->activateWindow();
}

bool QtWindowManager::isMinimized() const
{
    return m_window && m_window->isMinimized();
}

void QtWindowManager::minimize()
{
    if (m_window)
        m_window->setWindowState(m_window->windowState() | Qt::WindowMinimized);
}

bool QtWindowManager::isMaximized() const
{
    return m_window && m_window->isMaximized();
}

void QtWindowManager::maximize()
{
    // The minimized bit has to go as well, or the window would stay minimized while marked as
    // maximized.
    if (m_window)
        m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void QtWindowManager::unmaximize()
{
    if (m_window)
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMaximized);
}

void QtWindowManager::restore()
{
    // The maximized bit is kept, so a window minimized while maximized comes back maximized.
    if (m_window)
        m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
}

void QtWindowManager::close()
{
    if (m_window)
        m_window->close();
}

// Only observes: every path returns false, so the window still handles its events itself.
bool QtWindowManager::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::WindowStateChange: {
        // The event carries only the old state; the new one is read from the window, which already
        // has it.
        const Qt::WindowStates before = static_cast<QWindowStateChangeEvent *>(event)->oldState();
        const Qt::WindowStates now = m_window->windowState();
        // Compares one state bit before and after and emits at most one signal for it. A maximized
        // window that is minimized keeps its maximized bit, so minimized is emitted and
        // unmaximized is not.
        auto changed = [&](Qt::WindowState state, void (IWindowManager::*entered)(), void (IWindowManager::*left)()) {
            if (!before.testFlag(state) && now.testFlag(state))
                Q_EMIT std::invoke(entered, this);
            else if (before.testFlag(state) && !now.testFlag(state))
                Q_EMIT std::invoke(left, this);
        };
        changed(Qt::WindowMinimized, &IWindowManager::minimized, &IWindowManager::restored);
        changed(Qt::WindowMaximized, &IWindowManager::maximized, &IWindowManager::unmaximized);
        changed(Qt::WindowFullScreen, &IWindowManager::enteredFullScreen, &IWindowManager::leftFullScreen);
        break;
    }
    case QEvent::ActivationChange:
        if (m_window->isActiveWindow())
            Q_EMIT focused();
        else
            Q_EMIT blurred();
        break;
    case QEvent::Show:
        // The window system may still put the window at a place it kept for it.
        keepOnScreenSoon();
        break;
    case QEvent::Resize:
        keepOnScreenSoon(); // a window grown at the edge of the screen (simple mode left)
        Q_EMIT resized();
        break;
    case QEvent::Move: {
        // A drag keeps the title bar under the pointer, on a screen; a window moved where no
        // screen shows it was put there by something else.
        const QRect frame = m_window->frameGeometry();
        const QList<QScreen *> screens = QGuiApplication::screens();
        // The whole screen is tested, not its available part, so a window under a task bar or
        // partly outside is left alone. On a single 1920 pixel wide screen at 0, a frame at x =
        // 1900 still touches it and one at x = 1920 does not.
        if (std::none_of(screens.begin(), screens.end(), [&](QScreen *screen) { return screen->geometry().intersects(frame); }))
            keepOnScreenSoon();
        Q_EMIT moved();
        break;
    }
    case QEvent::Close:
        // The filter runs before the window's own handler, so this is emitted when a close is
        // requested, before the window accepts or refuses it.
        Q_EMIT closed();
        break;
    default:
        break;
    }
    return false;
}

} // namespace platform
