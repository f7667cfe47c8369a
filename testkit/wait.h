#pragma once

#include <functional>

namespace testing_support {

// Processes real events until pred holds or timeoutMs of wall time pass. For waiting on
// sockets; timing behaviour is tested on virtual time instead.
bool waitUntil(const std::function<bool()> &pred, int timeoutMs = 5000);
// A real-time wait stretched like waitUntil's for slower (sanitized) builds.
int scaledWaitMs(int ms);

} // namespace testing_support
