/*
 * Brings the window up in two stages. The size must be read from the screen before the options are
 * built, because they carry it as size and limits alike; the rest waits for the manager's
 * callback.
 */
#include "app/desktop/desktop_window_startup.h"

#include "app/desktop/desktop_window_size.h"

const QString DesktopWindowStartup::kTitle = QStringLiteral("VAV dod");

platform::WindowOptions DesktopWindowStartup::windowOptions(QSize size)
{
    platform::WindowOptions options;
    options.size = size;
    options.minimumSize = size;
    options.maximumSize = size;
    // Not centred, because onReadyToShow() gives the window its place.
    options.center = false;
    options.backgroundColor = QColor(Qt::transparent);
    options.skipTaskbar = false;
    options.title = kTitle;
    options.titleBarStyle = platform::TitleBarStyle::hidden;
    options.windowButtonVisibility = true;
    options.alwaysOnTop = false;
    options.fullScreen = false;
    return options;
}

void DesktopWindowStartup::start(platform::IWindowManager &windowManager)
{
    windowManager.ensureInitialized();
    const QSize size = DesktopWindowSize::updateForCurrentScreen(windowManager, false);
    // The callback holds the manager by reference, so the manager must still live when the window
    // becomes ready.
    windowManager.waitUntilReadyToShow(windowOptions(size), [&windowManager] { onReadyToShow(windowManager); });
}

void DesktopWindowStartup::onReadyToShow(platform::IWindowManager &windowManager)
{
    // Placed before it is shown, so that the window does not appear elsewhere and then jump.
    windowManager.setAlignment(platform::WindowAlignment::bottomRight);
    windowManager.setResizable(false);
    windowManager.show();
    windowManager.focus();
}
