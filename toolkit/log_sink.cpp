/*
 * Keeps one process-wide sink for the toolkit's log lines; while it is empty, log() writes them
 * through qWarning whatever their level, and the level is dropped.
 */
#include "toolkit/log_sink.h"

#include <QtGlobal>

namespace toolkit {

namespace {
LogSink &sinkSlot()
{
    static LogSink sink;
    return sink;
}
} // namespace

void setLogSink(LogSink sink)
{
    sinkSlot() = std::move(sink);
}

LogSink logSink()
{
    return sinkSlot();
}

void log(LogLevel level, const QString &tag, const QString &message)
{
    if (const auto &sink = sinkSlot()) {
        sink(level, tag, message);
        return;
    }
    qWarning("[%s] %s", qUtf8Printable(tag), qUtf8Printable(message));
}

} // namespace toolkit
