#pragma once

#include <QString>

namespace gallery {

// The window at a device pixel ratio of 2 (a screen at 200 %), as <outDir>/hidpi-<state>.png:
// the main screen on its on-air and all-menu tabs, a dialog and a sheet over it, "MY" and
// the schedule. The program must run at that ratio (QT_SCALE_FACTOR=2).
void renderHiDpiGallery(const QString &outDir);

// The device pixel ratio the section is drawn at.
constexpr double kHiDpiRatio = 2.0;

} // namespace gallery
