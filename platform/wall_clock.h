#pragma once

#include "platform/scheduler.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QTime>

#include <functional>

namespace platform {

// The moments at which the machine's clock reads the time of day on the date, earliest
// first, on the machine's time zone: one, two within an hour the clocks repeat when they go
// back, and for a time the clocks skip when they go forward, the first moment after the
// skip (02:05 on the night 02:00 becomes 03:00 is 03:00). Never empty.
QList<QDateTime> localMoments(QDate date, QTime time);

// How often a timer of the wall clock reads the wall clock again while it waits.
inline constexpr qint64 kWallClockCheckMs = 30'000;

// Calls fn once the wall clock has reached the moment (milliseconds since the epoch; at
// once for a moment past). Timers count time passing, so the wall clock set back or forward,
// or a machine resumed from suspend, would alone make a delay end at another time of day:
// the wall clock is read again every kWallClockCheckMs and when the delay for the rest ends,
// and the wait goes on for what is left. When context is given and destroyed first, fn is
// not called.
ScheduledTimer atWallClock(qint64 msecsSinceEpoch, std::function<void()> fn, QObject *context = nullptr);

} // namespace platform
