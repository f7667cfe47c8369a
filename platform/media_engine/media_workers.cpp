#include "platform/media_engine/media_workers.h"

#include "toolkit/log_sink.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

namespace platform {

namespace {

QMutex s_mutex;
QSet<QThread *> s_threads; // started and not yet finished

void track(QThread *thread)
{
    {
        const QMutexLocker lock(&s_mutex);
        s_threads.insert(thread);
    }
    // Runs on the thread itself as it ends: the set never holds a thread that has finished,
    // so waitForAll never waits on one that was deleted.
    QObject::connect(
        thread, &QThread::finished, thread,
        [thread] {
            const QMutexLocker lock(&s_mutex);
            s_threads.remove(thread);
        },
        Qt::DirectConnection);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
}

} // namespace

QThread *MediaWorkers::startThread()
{
    auto *thread = new QThread;
    thread->setObjectName(QStringLiteral("media worker"));
    track(thread);
    thread->start();
    return thread;
}

void MediaWorkers::run(std::function<void()> job)
{
    QThread *thread = QThread::create(std::move(job));
    thread->setObjectName(QStringLiteral("media worker"));
    track(thread);
    thread->start();
}

bool MediaWorkers::waitForAll(std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit.count(), Qt::PreciseTimer);
    for (;;) {
        QThread *next = nullptr;
        {
            const QMutexLocker lock(&s_mutex);
            if (s_threads.isEmpty())
                return true;
            next = *s_threads.cbegin();
        }
        // A thread that finishes meanwhile has left the set before it is deleted, and its
        // deletion waits for this thread's event loop: the pointer stays valid here.
        if (!next->wait(deadline)) {
            toolkit::log(toolkit::LogLevel::Warning, QStringLiteral("MediaWorkers"),
                         QStringLiteral("%1 media call(s) still wait for the network; not waiting for them").arg(running()));
            return false;
        }
        const QMutexLocker lock(&s_mutex);
        s_threads.remove(next);
    }
}

int MediaWorkers::running()
{
    const QMutexLocker lock(&s_mutex);
    return static_cast<int>(s_threads.size());
}

} // namespace platform
