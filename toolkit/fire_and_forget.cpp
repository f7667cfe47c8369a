#include "toolkit/fire_and_forget.h"

#include "toolkit/log_sink.h"

#include <exception>

namespace toolkit {

namespace {
QCoro::Task<void> guarded(QCoro::Task<void> task, QString tag)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &e) {
        log(LogLevel::Error, tag, QStringLiteral("unhandled error in background work: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        log(LogLevel::Error, tag, QStringLiteral("unhandled error in background work"));
    }
}
} // namespace

void fireAndForget(QCoro::Task<void> task, QString tag)
{
    // The returned task is dropped on purpose (the one place that may): a QCoro task that
    // nobody holds finishes on its own and frees itself at the end.
    static_cast<void>(guarded(std::move(task), std::move(tag)));
}

} // namespace toolkit
