#include "app/desktop/desktop_window_size.h"

#include <cmath>

std::optional<QSize> DesktopWindowSize::sizeForScreen(const std::optional<platform::ScreenInfo> &screen, bool simpleMode)
{
    const double height = screen ? screen->frame.height() : 0.0;
    const double scale = screen ? screen->scaleFactor : 1.0;
    const double logicalHeight = height / scale;
    if (std::isnan(logicalHeight))
        return std::nullopt;
    const bool large = logicalHeight >= kLargeScreenHeight;
    if (simpleMode)
        return large ? QSize(300, 450) : QSize(200, 300);
    return large ? QSize(432, 768) : QSize(360, 640);
}

QSize DesktopWindowSize::updateForCurrentScreen(platform::IWindowManager &windowManager, bool simpleMode)
{
    if (const auto size = sizeForScreen(windowManager.currentScreen(), simpleMode))
        s_size = *size;
    return s_size;
}

QSize DesktopWindowSize::setKDesktopWindowSize(platform::IWindowManager &windowManager, bool simpleMode)
{
    const QSize size = updateForCurrentScreen(windowManager, simpleMode);
    // The limits fixed at start would clamp the new size back.
    windowManager.setFixedSize(size);
    return size;
}
