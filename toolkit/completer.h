#pragma once

#include <QCoroTask>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace toolkit {

namespace detail {

template<typename T>
struct CompleterState
{
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;
    std::optional<Stored> value;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;

    bool done() const { return value.has_value() || error != nullptr; }

    void resumeWaiters()
    {
        auto waiting = std::move(waiters);
        waiters.clear();
        for (auto handle : waiting)
            handle.resume();
    }
};

template<typename T>
struct CompleterAwaiter
{
    std::shared_ptr<CompleterState<T>> state;

    bool await_ready() const noexcept { return state->done(); }
    void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
    T await_resume() const
    {
        if (state->error)
            std::rethrow_exception(state->error);
        if constexpr (!std::is_void_v<T>)
            return *state->value;
    }
};

} // namespace detail

// A one-shot result that many coroutines may await. complete() and completeError() take
// effect once; later calls are ignored and answer false. Waiters resume synchronously
// inside complete(). Copies share one state.
template<typename T = void>
class Completer
{
public:
    Completer()
        : m_state(std::make_shared<detail::CompleterState<T>>())
    {
    }

    bool isCompleted() const { return m_state->done(); }

    template<typename U = T>
    requires(!std::is_void_v<U>) bool complete(U value)
    {
        if (m_state->done())
            return false;
        m_state->value.emplace(std::move(value));
        auto keep = m_state;
        keep->resumeWaiters();
        return true;
    }

    template<typename U = T>
    requires std::is_void_v<U>
    bool complete()
    {
        if (m_state->done())
            return false;
        m_state->value.emplace(true);
        auto keep = m_state;
        keep->resumeWaiters();
        return true;
    }

    bool completeError(std::exception_ptr error)
    {
        if (m_state->done())
            return false;
        m_state->error = error ? error : std::make_exception_ptr(std::runtime_error("completed with an empty error"));
        auto keep = m_state;
        keep->resumeWaiters();
        return true;
    }

    detail::CompleterAwaiter<T> operator co_await() const { return {m_state}; }

    // The result as a task, for callers that keep or chain it.
    QCoro::Task<T> future() const
    {
        // The awaiter is a named local: g++ 12 destroys a temporary awaiter inside
        // "co_return co_await" twice, which released the shared state once too often.
        detail::CompleterAwaiter<T> awaiter{m_state};
        if constexpr (std::is_void_v<T>) {
            co_await awaiter;
        } else {
            T value = co_await awaiter;
            co_return value;
        }
    }

private:
    std::shared_ptr<detail::CompleterState<T>> m_state;
};

} // namespace toolkit
