#pragma once

#include <QCoroTask>

#include <coroutine>
#include <deque>
#include <memory>

namespace toolkit {

// A first-come-first-served lock for coroutines on one event loop. lock() completes with a
// guard; the lock is held until the guard is destroyed or unlock() is called on it.
class AsyncLock
{
    struct State
    {
        bool locked = false;
        std::deque<std::coroutine_handle<>> waiters;
        void release();
    };

public:
    class Guard
    {
    public:
        Guard() = default;
        Guard(const Guard &) = delete;
        Guard &operator=(const Guard &) = delete;
        Guard(Guard &&other) noexcept;
        Guard &operator=(Guard &&other) noexcept;
        ~Guard();

        void unlock();
        bool ownsLock() const { return static_cast<bool>(m_state); }

    private:
        friend class AsyncLock;
        explicit Guard(std::shared_ptr<State> state);
        std::shared_ptr<State> m_state;
    };

    AsyncLock();

    bool isLocked() const { return m_state->locked; }
    QCoro::Task<Guard> lock();
    // Runs fn (a callable returning a task) while holding the lock.
    template<typename Fn>
    auto synchronized(Fn fn) -> decltype(fn())
    {
        auto guard = co_await lock();
        co_return co_await fn();
    }

private:
    struct Awaiter
    {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> handle);
        void await_resume() const noexcept {}
    };

    std::shared_ptr<State> m_state;
};

} // namespace toolkit
