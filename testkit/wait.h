#pragma once

#include <functional>

namespace testing_support {

// Processes real events until pred holds or timeoutMs (as scaledLimitMs stretches it) of
// wall time pass. For waiting on sockets; timing behaviour is tested on virtual time instead.
bool waitUntil(const std::function<bool()> &pred, int timeoutMs = 5000);
// A real-time span or bound stretched for slower (sanitized) builds (DOD_TEST_WAIT_SCALE).
int scaledWaitMs(int ms);
// A limit on a wait for something to happen, stretched as scaledWaitMs and also by the
// machine's load per core (load 40 on 8 cores: five times, at most eight): waits for states,
// for processes to start and end. Only a wait that fails waits the longer.
int scaledLimitMs(int ms);

} // namespace testing_support
