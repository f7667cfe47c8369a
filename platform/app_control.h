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

class ProcessAppControl final : public IAppControl
{
public:
    void restart() override;
    void quit() override;
};

// The run's control: the process one unless one is installed (tests install a fake).
IAppControl &appControl();
void installAppControl(IAppControl *control); // nullptr restores the default

} // namespace platform
