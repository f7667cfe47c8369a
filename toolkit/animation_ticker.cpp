/*
 * Supplies the process-wide frame clock: a default built on Qt timers is made on first use, and a
 * shared slot lets another ticker take its place.
 */
#include "toolkit/animation_ticker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

namespace toolkit {

namespace {

class WallTimeTicker final : public AnimationTicker
{
public:
    WallTimeTicker() { m_elapsed.start(); }

    qint64 nowMs() const override { return m_elapsed.elapsed(); }

    Handle everyFrame(std::function<void()> onFrame) override
    {
        auto *timer = new QTimer(QCoreApplication::instance());
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(kFrameMs);
        QObject::connect(timer, &QTimer::timeout, timer, std::move(onFrame));
        timer->start();
        // The application owns the timer and may delete it before the handle goes; the guard then
        // reads null and stopping does nothing.
        QPointer<QTimer> guard(timer);
        return Handle([guard] {
            if (guard) {
                guard->stop();
                // Deferred deletion lets onFrame stop its own handle while the timer is still
                // emitting.
                guard->deleteLater();
            }
        });
    }

private:
    QElapsedTimer m_elapsed;
};

std::shared_ptr<AnimationTicker> &tickerSlot()
{
    static std::shared_ptr<AnimationTicker> ticker;
    return ticker;
}

} // namespace

AnimationTicker &animationTicker()
{
    auto &slot = tickerSlot();
    if (!slot)
        slot = std::make_shared<WallTimeTicker>();
    // The reference is valid only while the slot keeps this ticker, so fetch it again after
    // setAnimationTicker.
    return *slot;
}

void setAnimationTicker(std::shared_ptr<AnimationTicker> ticker)
{
    tickerSlot() = std::move(ticker);
}

} // namespace toolkit
