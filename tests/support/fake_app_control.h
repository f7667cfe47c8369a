#pragma once

#include "platform/app_control.h"

namespace fakes {

// Counts the restarts and quits asked for, and does neither. Installed as the platform's
// while it lives.
class FakeAppControl final : public platform::IAppControl
{
public:
    FakeAppControl();
    ~FakeAppControl() override;
    FakeAppControl(const FakeAppControl &) = delete;
    FakeAppControl &operator=(const FakeAppControl &) = delete;

    void restart() override { ++restarts; }
    void quit() override { ++quits; }

    int restarts = 0;
    int quits = 0;
};

} // namespace fakes
