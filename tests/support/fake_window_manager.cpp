/*
 * Each operation first appends its text to calls and then updates plain fields, so calls shows
 * what was asked and the getters show what came of it. Full screen, focus, minimize, maximize and
 * their opposites emit a signal only when the state really changes, though the repeated call is
 * still recorded. No operation waits for an event loop: state and signals are settled when the
 * method returns.
 */
#include "tests/support/fake_window_manager.h"

#include "platform/platform_services.h"

namespace fakes {

namespace {

QString sizeText(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

} // namespace

FakeWindowManager::FakeWindowManager(std::optional<platform::ScreenInfo> screenInfo, bool install)
    : screen(std::move(screenInfo))
    , m_installed(install)
{
    // With install false the platform's window manager is left alone, both here and in the
    // destructor.
    if (m_installed)
        platform::installWindowManager(this);
}

FakeWindowManager::~FakeWindowManager()
{
    if (m_installed)
        platform::installWindowManager(nullptr);
}

void FakeWindowManager::setSize(QSize size)
{
    // Records the size asked for, before any clamping.
    calls.append(QStringLiteral("setSize ") + sizeText(size));
    // A default QSize is invalid, which stands for no limit set.
    if (minimumSize.isValid())
        size = size.expandedTo(minimumSize);
    // Applied last, so the maximum wins over the minimum. With limits 400x700 and 600x900, a
    // request for 300x1000 becomes 400x1000 and then 400x900.
    if (maximumSize.isValid())
        size = size.boundedTo(maximumSize);
    m_size = size;
}

void FakeWindowManager::setFixedSize(QSize size)
{
    calls.append(QStringLiteral("setFixedSize ") + sizeText(size));
    // Equal limits pin later setSize calls: fixed at 432x768, a request for 800x600 grows to
    // 800x768 and is cut back to 432x768.
    minimumSize = size;
    maximumSize = size;
    m_size = size;
}

void FakeWindowManager::setMinimumSize(QSize size)
{
    calls.append(QStringLiteral("setMinimumSize ") + sizeText(size));
    // The current size is not clamped again; the new limit takes effect at the next setSize.
    minimumSize = size;
}

void FakeWindowManager::setMaximumSize(QSize size)
{
    calls.append(QStringLiteral("setMaximumSize ") + sizeText(size));
    maximumSize = size;
}

void FakeWindowManager::setResizable(bool resizable)
{
    calls.append(QStringLiteral("setResizable ") + (resizable ? QStringLiteral("true") : QStringLiteral("false")));
    m_resizable = resizable;
}

void FakeWindowManager::setAlignment(platform::WindowAlignment value)
{
    calls.append(QStringLiteral("setAlignment ") + QString::number(static_cast<int>(value)));
    alignment = value;
}

void FakeWindowManager::setOpacity(double opacity)
{
    calls.append(QStringLiteral("setOpacity ") + QString::number(opacity));
    m_opacity = opacity;
}

void FakeWindowManager::setTitle(const QString &value)
{
    calls.append(QStringLiteral("setTitle ") + value);
    title = value;
}

void FakeWindowManager::setTitleBarStyle(platform::TitleBarStyle style, bool windowButtonVisibility)
{
    // Only the style is recorded and kept; windowButtonVisibility leaves no trace.
    calls.append(QStringLiteral("setTitleBarStyle ") + (style == platform::TitleBarStyle::hidden ? QStringLiteral("hidden") : QStringLiteral("normal")));
    titleBarStyle = style;
}

void FakeWindowManager::setBackgroundColor(const QColor &color)
{
    // HexArgb puts alpha first, so opaque white reads "#ffffffff".
    calls.append(QStringLiteral("setBackgroundColor ") + color.name(QColor::HexArgb));
    backgroundColor = color;
}

void FakeWindowManager::setSkipTaskbar(bool skip)
{
    calls.append(QStringLiteral("setSkipTaskbar ") + (skip ? QStringLiteral("true") : QStringLiteral("false")));
}

void FakeWindowManager::setFullScreen(bool fullScreen)
{
    calls.append(QStringLiteral("setFullScreen ") + (fullScreen ? QStringLiteral("true") : QStringLiteral("false")));
    if (m_fullScreen == fullScreen)
        return;
    // Stored before the signal, so a slot that asks isFullScreen() gets the new value.
    m_fullScreen = fullScreen;
    if (fullScreen)
        Q_EMIT enteredFullScreen();
    else
        Q_EMIT leftFullScreen();
}

void FakeWindowManager::show()
{
    calls.append(QStringLiteral("show"));
    m_visible = true;
}

void FakeWindowManager::focus()
{
    calls.append(QStringLiteral("focus"));
    if (!m_focused) {
        m_focused = true;
        Q_EMIT focused();
    }
}

void FakeWindowManager::minimize()
{
    calls.append(QStringLiteral("minimize"));
    if (!m_minimized) {
        m_minimized = true;
        Q_EMIT minimized();
    }
}

void FakeWindowManager::maximize()
{
    calls.append(QStringLiteral("maximize"));
    if (!m_maximized) {
        m_maximized = true;
        Q_EMIT maximized();
    }
}

void FakeWindowManager::unmaximize()
{
    calls.append(QStringLiteral("unmaximize"));
    if (m_maximized) {
        m_maximized = false;
        Q_EMIT unmaximized();
    }
}

void FakeWindowManager::restore()
{
    calls.append(QStringLiteral("restore"));
    // Undoes minimize only; a maximized window stays maximized.
    if (m_minimized) {
        m_minimized = false;
        Q_EMIT restored();
    }
}

void FakeWindowManager::close()
{
    calls.append(QStringLiteral("close"));
    m_visible = false;
    // Emitted on every call, even when the window was not visible.
    Q_EMIT closed();
}

} // namespace fakes
