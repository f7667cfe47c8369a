#pragma once

#include "platform/scheduler.h"

#include <QtGlobal>

#include <functional>

namespace platform {

// One timer for the steady animations on screen (a scrolling line, a colour cycle). Each
// asks for a pace; the clock ticks as often as the quickest of them asks and, at each tick,
// calls every one whose time has come. Animations that run together so wake the application
// once per frame and their repaints land in one drawn frame, instead of each drawing frames
// of its own. A slower pace is met on average: its calls fall on the nearest ticks.
class FrameClock
{
public:
    // Calls fn about every periodMs (at least 1) until the handle is cancelled or goes.
    static ScheduledTimer every(qint64 periodMs, std::function<void()> fn);
};

} // namespace platform
