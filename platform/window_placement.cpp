#include "platform/window_placement.h"

#include <QRegion>

#include <algorithm>
#include <limits>

namespace platform {

namespace {

// How far the window's centre lies from an area, squared.
qint64 distanceSquared(const QRect &frame, const QRect &area)
{
    const QPoint c = frame.center();
    const qint64 dx = c.x() < area.left() ? area.left() - c.x() : (c.x() > area.right() ? c.x() - area.right() : 0);
    const qint64 dy = c.y() < area.top() ? area.top() - c.y() : (c.y() > area.bottom() ? c.y() - area.bottom() : 0);
    return dx * dx + dy * dy;
}

qint64 overlap(const QRect &frame, const QRect &area)
{
    const QRect common = frame.intersected(area);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

} // namespace

QPoint placedInside(const QRect &frame, const QRect &area)
{
    // The far edge first, then the near one: a window larger than the area keeps its top
    // left corner (the title bar's start) inside.
    const int x = std::max(area.left(), std::min(frame.left(), area.left() + area.width() - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.top() + area.height() - frame.height()));
    return {x, y};
}

QPoint placedInside(const QRect &frame, const QList<QRect> &areas)
{
    // A window lying wholly on the usable areas stays, also across two screens side by side.
    QRegion usable;
    for (const QRect &area : areas)
        usable += area;
    if (!usable.isEmpty() && QRegion(frame).subtracted(usable).isEmpty())
        return frame.topLeft();
    const QRect *best = nullptr;
    qint64 bestOverlap = 0;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (const QRect &area : areas) {
        if (area.isEmpty())
            continue;
        const qint64 shared = overlap(frame, area);
        const qint64 distance = distanceSquared(frame, area);
        if (shared > bestOverlap || (shared == bestOverlap && distance < bestDistance)) {
            best = &area;
            bestOverlap = shared;
            bestDistance = distance;
        }
    }
    return best ? placedInside(frame, *best) : frame.topLeft();
}

} // namespace platform
