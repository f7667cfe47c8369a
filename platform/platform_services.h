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

// The process's preferences store as the application reaches it: the file as a whole. Its
// values are read and written by key only through the application's register of settings,
// which alone derives from this class for the store itself: code elsewhere cannot store a
// value under a key the register does not hold. A test reads and writes the values of the
// store it installed directly.
class PreferencesFile
{
public:
    // Reads the file again (another process may have changed it).
    void reload() { store().reload(); }
    // Waits until every change so far is in the file, or has failed.
    void flush() { store().flush(); }
    void setRecoveryHandler(std::function<void(const Preferences::Recovery &)> handler) { store().setRecoveryHandler(std::move(handler)); }
    void setUnreadableValueHandler(std::function<void(const QString &key)> handler)
    {
        store().setUnreadableValueHandler(std::move(handler));
    }
    void setWriteFailureHandler(std::function<void()> handler) { store().setWriteFailureHandler(std::move(handler)); }

protected:
    // The installed store, or the one of the file in the application's data folder.
    static Preferences &store();
};
PreferencesFile &preferences();

void installClock(IClock *clock);                         // nullptr restores the default
void installScheduler(IScheduler *scheduler);             // nullptr restores the default
void installConnectivity(IConnectivity *connectivity);    // nullptr restores the default
void installWindowManager(IWindowManager *windowManager); // nullptr restores the default
void installPreferences(Preferences *preferences);        // nullptr restores the default

} // namespace platform
