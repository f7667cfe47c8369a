#pragma once

#include "platform/clock.h"
#include "platform/connectivity.h"
#include "platform/preferences.h"
#include "platform/scheduler.h"
#include "platform/window_manager.h"

namespace platform {

// The process-wide platform seams. Services take them through their constructors where they
// can; per-request objects (endpoints) and static classes read them here. Production
// installs nothing but the window: the system clock, the QTimer scheduler, the system's
// connectivity, a window manager without a window and the preferences file in the
// application's data folder are the defaults. Tests install fakes and restore the defaults
// afterwards.
IClock &clock();
IScheduler &scheduler();
IConnectivity &connectivity();
IWindowManager &windowManager();
Preferences &preferences();

void installClock(IClock *clock);                         // nullptr restores the default
void installScheduler(IScheduler *scheduler);             // nullptr restores the default
void installConnectivity(IConnectivity *connectivity);    // nullptr restores the default
void installWindowManager(IWindowManager *windowManager); // nullptr restores the default
void installPreferences(Preferences *preferences);        // nullptr restores the default

} // namespace platform
