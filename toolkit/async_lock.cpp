/*
 * Coroutines queue on a State shared by the lock, its guards and its awaiters. lock() either takes
 * a free State at once or parks its handle there, and the Guard it returns calls release() when it
 * is unlocked, assigned over or destroyed.
 */
#include "toolkit/async_lock.h"

namespace toolkit {

void AsyncLock::State::release()
{
    if (waiters.empty()) {
        locked = false;
        return;
    }
    // Ownership passes straight to the next waiter; the lock never looks free in between.
    auto next = waiters.front();
    // Popped before resuming, because the resumed coroutine runs inside this call and may itself
    // release or queue here.
    waiters.pop_front();
    next.resume();
}

AsyncLock::Guard::Guard(std::shared_ptr<State> state)
    : m_state(std::move(state))
{
}

AsyncLock::Guard::Guard(Guard &&other) noexcept
    : m_state(std::move(other.m_state))
{
}

AsyncLock::Guard &AsyncLock::Guard::operator=(Guard &&other) noexcept
{
    if (this != &other) {
        unlock();
        m_state = std::move(other.m_state);
    }
    return *this;
}

AsyncLock::Guard::~Guard()
{
    unlock();
}

void AsyncLock::Guard::unlock()
{
    // Emptying m_state first makes a second unlock() do nothing.
    if (auto state = std::move(m_state))
        state->release();
}

AsyncLock::AsyncLock()
    : m_state(std::make_shared<State>())
{
}

bool AsyncLock::Awaiter::await_ready() const noexcept
{
    if (!state->locked) {
        state->locked = true;
        return true;
    }
    return false;
}

void AsyncLock::Awaiter::await_suspend(std::coroutine_handle<> handle)
{
    state->waiters.push_back(handle);
}

QCoro::Task<AsyncLock::Guard> AsyncLock::lock()
{
    auto state = m_state;
    // A named awaiter: g++ 12 destroys a temporary one twice.
    Awaiter awaiter{state};
    co_await awaiter;
    co_return Guard(state);
}

} // namespace toolkit
