#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

namespace platform {

// Where a window goes so that it lies inside the usable area of a screen (the screen less
// its task bars and docks), all in logical pixels. A window lying wholly on the areas (one
// screen, or two side by side) stays where it is. Otherwise it goes into the area it
// overlaps most (with none, the one nearest to it), moved as little as it takes; a window
// larger than that area
// keeps its top left corner inside, so that its title bar and its buttons stay reachable.
// Without any area the window stays.
QPoint placedInside(const QRect &frame, const QList<QRect> &areas);

// Inside one area, moved as little as it takes, top left corner first.
QPoint placedInside(const QRect &frame, const QRect &area);

} // namespace platform
