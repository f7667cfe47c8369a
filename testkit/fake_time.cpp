/*
 * Runs timers on a virtual clock that moves only when a test advances it. Timers wait in a map
 * ordered by due time, then creation; advancing takes them out one by one, sets the clock to each
 * due instant, runs the callback and drains Qt's events. The returned handle shares its entry with
 * the queue, so cancelling just marks it and the queue drops it later.
 */
#include "testkit/fake_time.h"

#include "platform/platform_services.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace fakes {

struct FakeScheduler::Entry : platform::ScheduledTimer::Control
{
    std::function<void()> fn;
    qint64 period = 0; // 0: single shot
    QPointer<QObject> context;
    // Tells a timer that never had a context from one whose context was destroyed; both leave the
    // pointer null.
    bool hasContext = false;
    bool active = true;

    void cancel() override { active = false; }
    bool isActive() const override { return active && (!hasContext || context); }
};

platform::ScheduledTimer FakeScheduler::add(qint64 ms, qint64 period, std::function<void()> fn, QObject *context)
{
    auto entry = std::make_shared<Entry>();
    entry->fn = std::move(fn);
    entry->period = period;
    entry->context = context;
    entry->hasContext = context != nullptr;
    m_queue.emplace(Key{m_elapsed + std::max<qint64>(ms, 0), m_sequence++}, entry);
    return platform::ScheduledTimer(entry);
}

platform::ScheduledTimer FakeScheduler::singleShot(qint64 ms, std::function<void()> fn, QObject *context)
{
    return add(ms, 0, std::move(fn), context);
}

platform::ScheduledTimer FakeScheduler::periodic(qint64 ms, std::function<void()> fn, QObject *context)
{
    // At least 1 ms, because a period of 0 means single shot and would never let advance pass the
    // instant.
    return add(ms, std::max<qint64>(ms, 1), std::move(fn), context);
}

// Each round picks up what the previous one posted; the fixed count ends even when handlers keep
// posting.
void FakeScheduler::drainEvents()
{
    // Posted events, queued calls, socket activity and deferred deletes, until quiet.
    for (int round = 0; round < 10; ++round) {
        QCoreApplication::sendPostedEvents();
        // Asked for by type, as Qt can hold deferred deletes back from the general calls.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

void FakeScheduler::advance(qint64 ms)
{
    const qint64 target = m_elapsed + std::max<qint64>(ms, 0);
    // Queued calls may start timers, which must count from the present instant.
    drainEvents();
    for (;;) {
        auto it = m_queue.begin();
        while (it != m_queue.end() && !it->second->isActive())
            it = m_queue.erase(it);
        if (it == m_queue.end() || it->first.first > target)
            break;
        const qint64 due = it->first.first;
        auto entry = it->second;
        m_queue.erase(it);
        m_clock.add(due - m_elapsed);
        m_elapsed = due;
        if (entry->period > 0)
            m_queue.emplace(Key{due + entry->period, m_sequence++}, entry);
        else
            entry->active = false;
        entry->fn();
        drainEvents();
    }
    // Covers the stretch after the last timer, 10 ms in that example.
    m_clock.add(target - m_elapsed);
    m_elapsed = target;
    drainEvents();
}

int FakeScheduler::pendingCount() const
{
    int count = 0;
    for (const auto &[key, entry] : m_queue) {
        if (entry->isActive())
            ++count;
    }
    return count;
}

VirtualTime::VirtualTime()
{
    platform::installClock(&clock);
    platform::installScheduler(&scheduler);
}

VirtualTime::VirtualTime(const QDateTime &startLocal)
    : VirtualTime()
{
    clock.setLocal(startLocal);
}

VirtualTime::~VirtualTime()
{
    // Uninstalled while both members still exist; they are destroyed after this body.
    platform::installClock(nullptr);
    platform::installScheduler(nullptr);
}

} // namespace fakes
