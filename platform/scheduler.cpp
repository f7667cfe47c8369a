#include "platform/scheduler.h"

#include "toolkit/completer.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace platform {

QCoro::Task<void> IScheduler::sleep(qint64 ms)
{
    toolkit::Completer<void> done;
    auto timer = singleShot(ms, [done]() mutable { done.complete(); });
    co_await done;
}

namespace {

// The QTimer's connection keeps its control alive, so a detached single-shot timer still
// fires; cancelling, firing once or the context going away deletes the QTimer and with it
// that reference.
class QtTimerControl final : public ScheduledTimer::Control, public std::enable_shared_from_this<QtTimerControl>
{
public:
    static std::shared_ptr<QtTimerControl> start(qint64 ms, bool repeat, std::function<void()> fn, QObject *context)
    {
        auto control = std::shared_ptr<QtTimerControl>(new QtTimerControl);
        QObject *parent = context ? context : QCoreApplication::instance();
        auto *timer = new QTimer(parent);
        control->m_timer = timer;
        // A deadline is kept to the millisecond. A pace may drift 5 % so that Qt lays it on
        // round instants (multiples of 50, 200, 500 ms...): paces that are multiples of one
        // another then fall in the same wake-up of the application instead of each waking it.
        timer->setTimerType(repeat ? Qt::CoarseTimer : Qt::PreciseTimer);
        timer->setSingleShot(!repeat);
        timer->setInterval(static_cast<int>(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max())));
        QObject::connect(timer, &QTimer::timeout, timer, [self = control, repeat, fn = std::move(fn)] {
            auto keep = self; // the lambda may be destroyed by cancel() below
            if (!repeat)
                keep->cancel();
            fn();
        });
        timer->start();
        return control;
    }

    void cancel() override
    {
        if (QTimer *timer = m_timer.data()) {
            m_timer = nullptr;
            timer->stop();
            timer->deleteLater();
        }
    }
    bool isActive() const override { return m_timer && m_timer->isActive(); }

private:
    QtTimerControl() = default;
    QPointer<QTimer> m_timer;
};

} // namespace

ScheduledTimer QtScheduler::singleShot(qint64 ms, std::function<void()> fn, QObject *context)
{
    return ScheduledTimer(QtTimerControl::start(ms, false, std::move(fn), context));
}

ScheduledTimer QtScheduler::periodic(qint64 ms, std::function<void()> fn, QObject *context)
{
    return ScheduledTimer(QtTimerControl::start(ms, true, std::move(fn), context));
}

} // namespace platform
