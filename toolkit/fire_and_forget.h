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

} // namespace toolkit
