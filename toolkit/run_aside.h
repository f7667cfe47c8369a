#pragma once

#include "toolkit/completer.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QMetaObject>
#include <QThreadPool>

#include <functional>
#include <utility>

namespace toolkit {

// Runs work on a thread of the pool and gives its result back on the application's thread,
// so that what can wait for a disk or take long never holds the window. Only values should
// cross the threads: the work and its result are copied, never shared with the caller.
template<typename T>
QCoro::Task<T> runAside(QThreadPool &pool, std::function<T()> work)
{
    Completer<T> done;
    pool.start([done, work = std::move(work)] {
        T result = work();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [done, result = std::move(result)]() mutable { done.complete(std::move(result)); },
            Qt::QueuedConnection);
    });
    // Not "co_return co_await": g++ 12 destroys the awaiter of that twice.
    T result = co_await done;
    co_return result;
}

} // namespace toolkit
