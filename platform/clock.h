#pragma once

#include <QDateTime>

namespace platform {

// "Now" for every service. Production reads the machine clock; tests install a fake.
class IClock
{
public:
    virtual ~IClock() = default;
    // Milliseconds since the Unix epoch.
    virtual qint64 nowMsecsSinceEpoch() const = 0;
    // The current time in the machine's local time zone.
    QDateTime nowLocal() const { return QDateTime::fromMSecsSinceEpoch(nowMsecsSinceEpoch(), Qt::LocalTime); }
    QDateTime nowUtc() const { return QDateTime::fromMSecsSinceEpoch(nowMsecsSinceEpoch(), Qt::UTC); }
};

class SystemClock final : public IClock
{
public:
    qint64 nowMsecsSinceEpoch() const override;
};

} // namespace platform
