#pragma once

#include <QString>

#include <functional>

namespace toolkit {

// The toolkit sits below the application's logger, so it reports through a sink that the
// application installs at start. Until then lines go to Qt's message handler.
enum class LogLevel {
    Critical,
    Error,
    Warning,
    Info,
    Debug
};

using LogSink = std::function<void(LogLevel level, const QString &tag, const QString &message)>;

void setLogSink(LogSink sink);
// The sink installed now (empty before the first), for one that watches and passes lines on.
LogSink logSink();
void log(LogLevel level, const QString &tag, const QString &message);

} // namespace toolkit
