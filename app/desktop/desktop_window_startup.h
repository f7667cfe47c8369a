#pragma once

#include "platform/window_manager.h"

#include <QString>

// How the application's window comes up: sized by the screen, with its size fixed, a
// transparent background, no system title bar and the title "VAV dod"; once it can be
// shown it goes to the bottom-right corner of the screen, is shown and takes the focus.
class DesktopWindowStartup
{
public:
    DesktopWindowStartup() = delete;

    static const QString kTitle;

    static platform::WindowOptions windowOptions(QSize size);

    // Initialises the window manager, applies the size rule and hands the options over.
    // It does not wait for the window: onReadyToShow runs when the window can be shown.
    static void start(platform::IWindowManager &windowManager);

    // Aligns the window to the bottom-right corner, turns resizing off, shows and focuses it.
    static void onReadyToShow(platform::IWindowManager &windowManager);
};
