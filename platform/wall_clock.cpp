#include "platform/wall_clock.h"

#include "platform/platform_services.h"

#include <QPointer>

#include <algorithm>
#include <memory>

namespace platform {

namespace {

constexpr qint64 kDayMs = 24LL * 3600 * 1000;

// The machine's offset from UTC at the moment, in milliseconds.
qint64 localOffsetMs(qint64 msecsSinceEpoch)
{
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::LocalTime).offsetFromUtc() * 1000LL;
}

class WallClockTimer final : public ScheduledTimer::Control, public std::enable_shared_from_this<WallClockTimer>
{
public:
    WallClockTimer(qint64 atMs, std::function<void()> fn, QObject *context)
        : m_atMs(atMs)
        , m_fn(std::move(fn))
        , m_context(context)
        , m_hasContext(context != nullptr)
    {
    }

    // Each timer keeps this alive until it has been cancelled or has fired, so a timer whose
    // handle was let go still fires.
    void start()
    {
        m_check = scheduler().periodic(
            kWallClockCheckMs, [self = shared_from_this()] { self->check(); }, m_context);
        waitForTheRest();
    }

    void cancel() override
    {
        m_active = false;
        m_check.cancel();
        m_delay.cancel();
    }
    bool isActive() const override { return m_active && (!m_hasContext || m_context); }

private:
    void waitForTheRest()
    {
        const qint64 left = std::max<qint64>(0, m_atMs - clock().nowMsecsSinceEpoch());
        m_delay = scheduler().singleShot(
            left, [self = shared_from_this()] { self->check(); }, m_context);
    }

    void check()
    {
        if (!isActive())
            return;
        if (clock().nowMsecsSinceEpoch() < m_atMs) {
            waitForTheRest();
            return;
        }
        const std::shared_ptr<WallClockTimer> keep = shared_from_this();
        cancel();
        // The call may replace the handle of this very timer.
        const std::function<void()> fn = std::move(m_fn);
        fn();
    }

    const qint64 m_atMs;
    std::function<void()> m_fn;
    QPointer<QObject> m_context;
    const bool m_hasContext;
    bool m_active = true;
    ScheduledTimer m_check;
    ScheduledTimer m_delay;
};

} // namespace

QList<QDateTime> localMoments(QDate date, QTime time)
{
    // The clock's reading written as if it were UTC; the moment it stands for is that less
    // the offset in force then. The offsets a day either side are the two around any change.
    const qint64 reading = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    const qint64 before = localOffsetMs(reading - kDayMs);
    const qint64 after = localOffsetMs(reading + kDayMs);
    QList<qint64> moments;
    for (const qint64 offset : {before, after}) {
        const qint64 moment = reading - offset;
        if (localOffsetMs(moment) == offset && !moments.contains(moment))
            moments.append(moment);
    }
    std::sort(moments.begin(), moments.end());
    if (moments.isEmpty()) {
        // Skipped: the change lies between the two candidates; its moment is the first after
        // the skip.
        qint64 early = reading - std::max(before, after);
        qint64 late = reading - std::min(before, after);
        const qint64 earlyOffset = localOffsetMs(early);
        while (late - early > 1) {
            const qint64 middle = early + (late - early) / 2;
            (localOffsetMs(middle) == earlyOffset ? early : late) = middle;
        }
        moments.append(late);
    }
    QList<QDateTime> result;
    for (const qint64 moment : moments)
        result.append(QDateTime::fromMSecsSinceEpoch(moment, Qt::LocalTime));
    return result;
}

ScheduledTimer atWallClock(qint64 msecsSinceEpoch, std::function<void()> fn, QObject *context)
{
    auto timer = std::make_shared<WallClockTimer>(msecsSinceEpoch, std::move(fn), context);
    timer->start();
    return ScheduledTimer(timer);
}

} // namespace platform
