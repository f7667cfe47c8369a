#include "platform/frame_clock.h"

#include "platform/platform_services.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QVarLengthArray>

#include <algorithm>
#include <map>
#include <memory>

namespace platform {

namespace {

// The animations and the one timer that serves them; the timer runs only while one is there.
class Frames
{
public:
    static Frames &instance()
    {
        static Frames frames;
        return frames;
    }

    quint64 add(qint64 periodMs, std::function<void()> fn)
    {
        const quint64 id = ++m_lastId;
        const qint64 now = clock().monotonicMsecs();
        m_entries.emplace(id, Entry{periodMs, now + periodMs, std::move(fn)});
        retime();
        return id;
    }

    void remove(quint64 id)
    {
        if (m_entries.erase(id) > 0)
            retime();
    }

    bool contains(quint64 id) const { return m_entries.count(id) > 0; }

private:
    struct Entry
    {
        qint64 periodMs;
        qint64 dueMs;
        std::function<void()> fn;
    };

    // Ticks at the quickest pace asked for; stops when nobody asks.
    void retime()
    {
        qint64 quickest = 0;
        for (const auto &[id, entry] : m_entries)
            quickest = quickest == 0 ? entry.periodMs : std::min(quickest, entry.periodMs);
        if (quickest == m_tickMs && m_timer.isActive())
            return;
        m_tickMs = quickest;
        m_timer.cancel();
        if (quickest > 0)
            m_timer = scheduler().periodic(
                quickest, [this] { tick(); }, holder());
    }

    // What holds the timer, named so that a count of timer ticks by receiver tells it; it
    // goes with the application.
    QObject *holder()
    {
        if (!m_holder) {
            m_holder = new QObject(QCoreApplication::instance());
            m_holder->setObjectName(QStringLiteral("frameClock"));
        }
        return m_holder;
    }

    void tick()
    {
        const qint64 now = clock().monotonicMsecs();
        // A handful at most: kept on the stack, as this runs on every frame.
        QVarLengthArray<quint64, 8> due;
        for (auto &[id, entry] : m_entries) {
            // Half a tick early is on time: a slower pace falls on the nearest tick.
            if (now + m_tickMs / 2 < entry.dueMs)
                continue;
            entry.dueMs += entry.periodMs;
            // Far behind (the loop was held, the clock moved): start afresh from now.
            if (entry.dueMs <= now || entry.dueMs > now + 2 * entry.periodMs)
                entry.dueMs = now + entry.periodMs;
            due.push_back(id);
        }
        // A call may add or remove animations, its own included.
        for (const quint64 id : due) {
            const auto it = m_entries.find(id);
            if (it != m_entries.end()) {
                const std::function<void()> fn = it->second.fn;
                fn();
            }
        }
        // The repaints just asked for are drawn now, in this turn of the event loop, rather
        // than in a second turn woken for them alone.
        if (!due.empty())
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }

    std::map<quint64, Entry> m_entries;
    quint64 m_lastId = 0;
    qint64 m_tickMs = 0;
    ScheduledTimer m_timer;
    QPointer<QObject> m_holder;
};

class Subscription final : public ScheduledTimer::Control
{
public:
    explicit Subscription(quint64 id)
        : m_id(id)
    {
    }
    ~Subscription() override { cancel(); }

    void cancel() override
    {
        if (m_id != 0)
            Frames::instance().remove(std::exchange(m_id, 0));
    }
    bool isActive() const override { return m_id != 0 && Frames::instance().contains(m_id); }

private:
    quint64 m_id;
};

} // namespace

ScheduledTimer FrameClock::every(qint64 periodMs, std::function<void()> fn)
{
    const quint64 id = Frames::instance().add(std::max<qint64>(1, periodMs), std::move(fn));
    return ScheduledTimer(std::make_shared<Subscription>(id));
}

} // namespace platform
