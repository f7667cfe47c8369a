/*
 * Hands itself to the platform when built and null when destroyed.
 */
#include "tests/support/fake_app_control.h"

namespace fakes {

FakeAppControl::FakeAppControl()
{
    platform::installAppControl(this);
}

FakeAppControl::~FakeAppControl()
{
    platform::installAppControl(nullptr);
}

} // namespace fakes
