/*
 * Hands out the process-wide services: an accessor checks its installed pointer on every call and
 * otherwise returns a default built once.
 */
#include "platform/platform_services.h"

#include "platform/qt_window_manager.h"
#include "platform/system_connectivity.h"

namespace platform {

namespace {
// Borrowed, never deleted here: an installed object must stay alive until it is replaced.
IClock *g_clock = nullptr;
IScheduler *g_scheduler = nullptr;
IConnectivity *g_connectivity = nullptr;
IWindowManager *g_windowManager = nullptr;
Preferences *g_preferences = nullptr;
} // namespace

IClock &clock()
{
    static SystemClock systemClock;
    return g_clock ? *g_clock : systemClock;
}

IScheduler &scheduler()
{
    static QtScheduler qtScheduler;
    return g_scheduler ? *g_scheduler : qtScheduler;
}

IConnectivity &connectivity()
{
    static SystemConnectivity *systemConnectivity = new SystemConnectivity; // lives for the run
    return g_connectivity ? *g_connectivity : *systemConnectivity;
}

IWindowManager &windowManager()
{
    static QtWindowManager *detached = new QtWindowManager; // lives for the run
    return g_windowManager ? *g_windowManager : *detached;
}

Preferences &PreferencesFile::store()
{
    // Checked first, because building the default store reads the user's file and may move it
    // aside.
    if (g_preferences)
        return *g_preferences;
    static Preferences *stored = new Preferences(Preferences::defaultFilePath()); // lives for the run
    return *stored;
}

PreferencesFile &preferences()
{
    // Holds no state: its methods ask store() each time, so a kept reference follows later
    // installs.
    static PreferencesFile file;
    return file;
}

void installClock(IClock *c)
{
    g_clock = c;
}

void installScheduler(IScheduler *s)
{
    g_scheduler = s;
}

void installConnectivity(IConnectivity *c)
{
    g_connectivity = c;
}

void installWindowManager(IWindowManager *w)
{
    g_windowManager = w;
}

// Handlers set before the switch stay with the previous store.
void installPreferences(Preferences *p)
{
    g_preferences = p;
}

} // namespace platform
