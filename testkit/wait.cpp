#include "testkit/wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>

namespace testing_support {

namespace {
// A sanitizer build on a loaded machine runs several times slower: scripts/test --sanitize
// sets DOD_TEST_WAIT_SCALE so real-time waits stay patient enough there.
int waitScale()
{
    static const int scale = std::max(1, qEnvironmentVariableIntValue("DOD_TEST_WAIT_SCALE"));
    return scale;
}
} // namespace

int scaledWaitMs(int ms)
{
    return ms * waitScale();
}

bool waitUntil(const std::function<bool()> &pred, int timeoutMs)
{
    timeoutMs = scaledWaitMs(timeoutMs);
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

} // namespace testing_support
