#include "testkit/wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace testing_support {

namespace {

// The most a machine's load stretches a limit: beyond it a wait that still fails has failed.
constexpr int kMostLoadScale = 8;

// A sanitizer build on a loaded machine runs several times slower: scripts/test --sanitize
// sets DOD_TEST_WAIT_SCALE so real-time waits stay patient enough there.
int waitScale()
{
    static const int scale = std::max(1, qEnvironmentVariableIntValue("DOD_TEST_WAIT_SCALE"));
    return scale;
}

// A machine busy beyond its cores (a second build beside the suite) is slower in proportion:
// the load per core, read at each wait as it changes during a run.
int loadScale()
{
    static const int cores = std::max(1, QThread::idealThreadCount());
    double load = 0;
    if (getloadavg(&load, 1) != 1)
        return 1;
    return std::clamp(static_cast<int>(std::ceil(load / cores)), 1, kMostLoadScale);
}

} // namespace

int scaledWaitMs(int ms)
{
    return ms * waitScale();
}

int scaledLimitMs(int ms)
{
    return scaledWaitMs(ms) * loadScale();
}

bool waitUntil(const std::function<bool()> &pred, int timeoutMs)
{
    timeoutMs = scaledLimitMs(timeoutMs);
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
