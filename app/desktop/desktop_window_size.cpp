/*
 * Chooses the window's fixed size from the current screen and keeps it in one static value for the
 * rest of the application. Screen sizes come in device pixels and are divided by the scale factor
 * before they are compared with the window sizes.
 */
#include "app/desktop/desktop_window_size.h"

#include <algorithm>
#include <cmath>

std::optional<QSize> DesktopWindowSize::sizeForScreen(const std::optional<platform::ScreenInfo> &screen, bool simpleMode)
{
    const double height = screen ? screen->frame.height() : 0.0;
    const double scale = screen ? screen->scaleFactor : 1.0;
    const double logicalHeight = height / scale;
    if (std::isnan(logicalHeight))
        return std::nullopt;
    const bool large = logicalHeight >= kLargeScreenHeight;
    const QSize small = simpleMode ? QSize(200, 300) : kSmallSize;
    if (!large)
        return small;
    const QSize rule = simpleMode ? QSize(300, 450) : kInitialSize;
    // A missing screen has height 0 and has already returned the small size, so the screen can be
    // dereferenced from here on.
    const QRect area = screen->available.isEmpty() ? screen->frame : screen->available;
    // Half a pixel for the rounding between device and logical pixels.
    const auto fits = [&](QSize size) {
        return size.width() <= area.width() / scale + 0.5 && size.height() <= area.height() / scale + 0.5;
    };
    // A screen 1200 pixels high at scale 1.5 is 800 logical pixels and counts as large, but a
    // usable height of 1140 leaves 760, so 360 x 640 replaces 432 x 768. When neither size fits,
    // the larger one stands.
    return !fits(rule) && fits(small) ? small : rule;
}

std::optional<double> DesktopWindowSize::fittingScaleFactor(double scaleFactor, QSize area)
{
    // Written as a negation so that a scale that is not a number is refused too.
    if (area.isEmpty() || !(scaleFactor > 0.0))
        return std::nullopt;
    const double share = std::min(double(area.width()) / kSmallSize.width(), double(area.height()) / kSmallSize.height());
    if (share >= 1.0)
        return std::nullopt;
    // At scale 1.5 an area of 360 x 600 has the share 600 / 640 = 0.9375; 1.40625 is cut to 1.4,
    // as rounding up could make the window too large again.
    return std::max(kMinimumScaleFactor, std::floor(scaleFactor * share * 100.0) / 100.0);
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
