/*
 * Reads the wall clock through Qt and the steady clock through std::chrono, both as whole
 * milliseconds.
 */
#include "platform/clock.h"

#include <chrono>

namespace platform {

qint64 SystemClock::nowMsecsSinceEpoch() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

qint64 SystemClock::monotonicMsecs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace platform
