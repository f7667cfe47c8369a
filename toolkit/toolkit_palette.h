#pragma once

#include <QColor>

namespace toolkit {

// The colours the toolkit draws itself. The application installs its theme's at start
// (installPalette); until then, and in a program that installs none, these.
struct Palette
{
    // The dimmed page behind a dialog or a bottom sheet: black at 50 %.
    QColor barrier = QColor::fromRgba(0x80000000);
};

// The palette in force.
const Palette &palette();
// Replaces the palette; what the toolkit builds from then on draws with it.
void installPalette(Palette palette);

} // namespace toolkit
