#pragma once

#include "platform/clock.h"
#include "platform/connectivity.h"
#include "platform/scheduler.h"

namespace platform {

// The process-wide platform seams. Services take them through their constructors where they
// can; per-request objects (endpoints) and static classes read them here. Production
// installs nothing: the system clock, the QTimer scheduler and the interface-based
// connectivity are the defaults. Tests install fakes and restore the defaults afterwards.
IClock &clock();
IScheduler &scheduler();
IConnectivity &connectivity();

void installClock(IClock *clock);             // nullptr restores the default
void installScheduler(IScheduler *scheduler); // nullptr restores the default
void installConnectivity(IConnectivity *connectivity); // nullptr restores the default

} // namespace platform
