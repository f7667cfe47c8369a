#pragma once

#include <QDateTime>

namespace platform {

// "Now" for every service. Production reads the machine clock; tests install a fake.
//
// Two readings. The wall clock is the time of day: what a listener reads (programme times,
// the sleep timer's stop time, stamps) and what servers are sent. It steps whenever the
// machine's clock is set (a network-time correction, a manual change, a resumed virtual
// machine), back as well as forward. The monotonic reading only moves on with time passing:
// every duration, wait and time-out is measured on it, so that a step of the wall clock
// neither cuts one short nor stretches it.
class IClock
{
public:
    virtual ~IClock() = default;
    // Milliseconds since the Unix epoch.
    virtual qint64 nowMsecsSinceEpoch() const = 0;
    // Milliseconds from an arbitrary origin that never moves back; only differences of two
    // readings in one run mean anything.
    virtual qint64 monotonicMsecs() const = 0;
    // The current time in the machine's local time zone.
    QDateTime nowLocal() const { return QDateTime::fromMSecsSinceEpoch(nowMsecsSinceEpoch(), Qt::LocalTime); }
    QDateTime nowUtc() const { return QDateTime::fromMSecsSinceEpoch(nowMsecsSinceEpoch(), Qt::UTC); }
};

class SystemClock final : public IClock
{
public:
    qint64 nowMsecsSinceEpoch() const override;
    qint64 monotonicMsecs() const override;
};

} // namespace platform
