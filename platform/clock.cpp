#include "platform/clock.h"

namespace platform {

qint64 SystemClock::nowMsecsSinceEpoch() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace platform
