#pragma once

#include "platform/clock.h"
#include "platform/scheduler.h"

#include <QDateTime>

#include <map>
#include <memory>

namespace fakes {

// Virtual time: the clock stands still until the scheduler advances it. Time passing
// (add, the scheduler's advance) moves both readings; setting the wall clock (set, setLocal,
// step) moves only the wall clock, back or forward, as a network-time correction or a manual
// change does, and leaves the monotonic reading where it is.
class FakeClock final : public platform::IClock
{
public:
    explicit FakeClock(qint64 startMsecsSinceEpoch = QDateTime(QDate(2026, 12, 14), QTime(9, 0), Qt::LocalTime).toMSecsSinceEpoch())
        : m_now(startMsecsSinceEpoch)
    {
    }
    qint64 nowMsecsSinceEpoch() const override { return m_now; }
    qint64 monotonicMsecs() const override { return m_monotonic; }
    void set(qint64 msecsSinceEpoch) { m_now = msecsSinceEpoch; }
    void setLocal(const QDateTime &local) { m_now = local.toMSecsSinceEpoch(); }
    // The wall clock alone set ms later (earlier when negative).
    void step(qint64 ms) { m_now += ms; }
    void add(qint64 ms)
    {
        m_now += ms;
        m_monotonic += ms;
    }

private:
    qint64 m_now;
    qint64 m_monotonic = kMonotonicStartMs;
    // Far from any wall-clock reading, so that a value taken from the wrong clock shows.
    static constexpr qint64 kMonotonicStartMs = 86'400'000;
};

// Timers on virtual time. advance(ms) fires every due timer in order of due time (then of
// creation), moving the clock to each one's instant and draining posted events after each.
// Timers count time passing, as the machine's do: a step of the wall clock moves none.
class FakeScheduler final : public platform::IScheduler
{
public:
    explicit FakeScheduler(FakeClock &clock)
        : m_clock(clock)
    {
    }

    platform::ScheduledTimer singleShot(qint64 ms, std::function<void()> fn, QObject *context = nullptr) override;
    platform::ScheduledTimer periodic(qint64 ms, std::function<void()> fn, QObject *context = nullptr) override;

    void advance(qint64 ms);
    // Fires what is due now without moving the clock.
    void runDue() { advance(0); }
    int pendingCount() const;
    qint64 elapsed() const { return m_elapsed; }

    static void drainEvents();

private:
    struct Entry;
    using Key = std::pair<qint64, quint64>; // due (virtual ms), sequence

    platform::ScheduledTimer add(qint64 ms, qint64 period, std::function<void()> fn, QObject *context);

    FakeClock &m_clock;
    qint64 m_elapsed = 0;
    quint64 m_sequence = 0;
    std::map<Key, std::shared_ptr<Entry>> m_queue;
};

// Installs a fake clock and scheduler as the platform's for one test, and removes them at
// the end.
class VirtualTime
{
public:
    VirtualTime();
    explicit VirtualTime(const QDateTime &startLocal);
    ~VirtualTime();
    VirtualTime(const VirtualTime &) = delete;
    VirtualTime &operator=(const VirtualTime &) = delete;

    FakeClock clock;
    FakeScheduler scheduler{clock};

    void advance(qint64 ms) { scheduler.advance(ms); }
};

// The wall-clock steps a time-keeping test goes through: a network-time correction, a manual
// change back past most of an hour, and a change forward past one.
struct WallClockStep
{
    const char *what;
    qint64 stepMs;
};
inline constexpr WallClockStep kWallClockSteps[] = {
    {"set back a minute", -60'000},
    {"set back fifty minutes", -50 * 60'000},
    {"set forward an hour", 3'600'000},
};

} // namespace fakes
