#pragma once

#include <QCoroTask>
#include <QString>

namespace toolkit {

// Starts work whose result nobody waits for. An exception that escapes the task is logged
// under the tag through the toolkit's log sink instead of being lost silently.
void fireAndForget(QCoro::Task<void> task, QString tag);

template<typename T>
void fireAndForget(QCoro::Task<T> task, QString tag)
{
    fireAndForget(
        [](QCoro::Task<T> inner) -> QCoro::Task<void> { co_await std::move(inner); }(std::move(task)),
        std::move(tag));
}

// Starts fn(args...) without waiting for it. The callable is moved into the running task, so
// a coroutine lambda may use its captures after its first suspension even when the caller's
// copy of the callable is gone by then.
template<typename Fn, typename... Args>
void fireAndForgetCall(Fn fn, QString tag, Args... args)
{
    fireAndForget([](Fn callable, Args... values) -> QCoro::Task<void> { co_await callable(std::move(values)...); }(
                                                      std::move(fn), std::move(args)...),
                  std::move(tag));
}

} // namespace toolkit
