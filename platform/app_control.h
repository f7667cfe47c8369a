#pragma once

namespace platform {

// Ends or restarts the application itself.
class IAppControl
{
public:
    virtual ~IAppControl() = default;

    // Starts a new instance of the program with this run's arguments, then ends this one
    // (which stays when the new one cannot be started).
    virtual void restart() = 0;
    // Leaves the event loop: the application ends.
    virtual void quit() = 0;
};

// A restart starts the program as a process of its own, which outlives this one. Where
// whatever started the application waits for it (a script that also runs the servers it
// talks to, and stops both at Ctrl-C), the environment variable kRestartInPlace set to 1 makes
// a restart end this instance as a quit does and then run the program again in the same
// process (restartInPlaceIfAsked), so that the one waiting still has it.
class ProcessAppControl final : public IAppControl
{
public:
    static constexpr auto kRestartInPlace = "DOD_RESTART_IN_PLACE";

    void restart() override;
    void quit() override;
};

// Called last by the entry routine, once the application has ended and cleaned up: runs the
// program again in this process when a restart in place was asked for. Returns only when it
// was not asked for, or could not be done (logged).
void restartInPlaceIfAsked();

// The run's control: the process one unless one is installed (tests install a fake).
IAppControl &appControl();
void installAppControl(IAppControl *control); // nullptr restores the default

} // namespace platform
