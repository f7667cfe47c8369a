#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace platform {

// Handle of one scheduled timer. Destroying the handle cancels the timer, so a service that
// owns its handles never gets a callback after it is gone.
class ScheduledTimer
{
public:
    struct Control
    {
        virtual ~Control() = default;
        virtual void cancel() = 0;
        virtual bool isActive() const = 0;
    };

    ScheduledTimer() = default;
    explicit ScheduledTimer(std::shared_ptr<Control> control)
        : m_control(std::move(control))
    {
    }
    ScheduledTimer(const ScheduledTimer &) = delete;
    ScheduledTimer &operator=(const ScheduledTimer &) = delete;
    ScheduledTimer(ScheduledTimer &&) noexcept = default;
    ScheduledTimer &operator=(ScheduledTimer &&other) noexcept
    {
        if (this != &other) {
            cancel();
            m_control = std::move(other.m_control);
        }
        return *this;
    }
    ~ScheduledTimer() { cancel(); }

    void cancel()
    {
        if (m_control)
            m_control->cancel();
        m_control.reset();
    }
    bool isActive() const { return m_control && m_control->isActive(); }

    // Lets the timer run on without a handle (fire-once timers whose owner does not care).
    void detach() { m_control.reset(); }

private:
    std::shared_ptr<Control> m_control;
};

// Timers for every service. Production runs on QTimer (single shots precise, paces coarse,
// so that they share wake-ups); tests install a fake scheduler that advances virtual time.
class IScheduler
{
public:
    virtual ~IScheduler() = default;

    // Calls fn once after ms milliseconds. When context is given and destroyed first, fn is
    // not called.
    virtual ScheduledTimer singleShot(qint64 ms, std::function<void()> fn, QObject *context = nullptr) = 0;
    // Calls fn every ms milliseconds until cancelled.
    virtual ScheduledTimer periodic(qint64 ms, std::function<void()> fn, QObject *context = nullptr) = 0;

    // Suspends the calling coroutine for ms milliseconds.
    QCoro::Task<void> sleep(qint64 ms);
};

class QtScheduler final : public IScheduler
{
public:
    ScheduledTimer singleShot(qint64 ms, std::function<void()> fn, QObject *context = nullptr) override;
    ScheduledTimer periodic(qint64 ms, std::function<void()> fn, QObject *context = nullptr) override;
};

} // namespace platform
