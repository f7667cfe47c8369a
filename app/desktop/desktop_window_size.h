#pragma once

#include "platform/window_manager.h"

#include <QSize>

#include <optional>

// The one fixed size of the application's window, by the height of the screen it is on:
// 432 x 768 on a screen at least 800 logical pixels high, else 360 x 640; in simple mode
// 300 x 450 and 200 x 300. Where task bars leave too little of a high screen for the larger
// size, the smaller one is taken. A screen whose usable area is lower than 640 logical
// pixels even so gets the application drawn at a smaller scale (fittingScaleFactor).
class DesktopWindowSize
{
public:
    DesktopWindowSize() = delete;

    static constexpr QSize kInitialSize{432, 768};
    static constexpr QSize kSmallSize{360, 640};
    static constexpr double kLargeScreenHeight = 800.0;
    static constexpr double kMinimumScaleFactor = 0.5;

    // The current fixed size (432 x 768 until the screen has been asked).
    static QSize kDesktopWindowSize() { return s_size; }

    // The size rule for a screen (none: height 0); nothing when the screen's logical height
    // is not a number (a scale factor of 0 on an empty screen), so the size stays. The
    // larger size gives way to the smaller where only the smaller fits the usable area.
    static std::optional<QSize> sizeForScreen(const std::optional<platform::ScreenInfo> &screen, bool simpleMode);

    // Asks the window manager for the current screen and stores the size of the rule.
    static QSize updateForCurrentScreen(platform::IWindowManager &windowManager, bool simpleMode);
    // The same, and gives the window that fixed size (its limits move with it).
    static QSize setKDesktopWindowSize(platform::IWindowManager &windowManager, bool simpleMode);

    // The scale to draw the application at so that the smaller window fits a usable area
    // that is too small for it (in logical pixels at the scale scaleFactor): scaleFactor made
    // smaller by the share of the window that fits, rounded down to a hundredth, at least
    // kMinimumScaleFactor. Nothing when the window fits or the area is not known.
    static std::optional<double> fittingScaleFactor(double scaleFactor, QSize area);

    static void resetForTesting() { s_size = kInitialSize; }

private:
    static inline QSize s_size = kInitialSize;
};
