#pragma once

#include <functional>

// What the on-air screen needs of the main screen around it: which bottom tab is selected,
// the floating live panel shown or hidden, the slide chat's panel closed, and the action the
// main screen runs when the on-air tab is chosen again. The main screen's controller
// implements it; tests give a fake.
class IOnairMainScreen
{
public:
    virtual ~IOnairMainScreen() = default;

    static constexpr int kOnairTab = 2;

    virtual int selectedPage() const = 0;
    virtual void showPanels() = 0;
    virtual void hidePanels() = 0;
    virtual void closeChatPanel() = 0;
    virtual void setOnClickOnair(std::function<void()> action) = 0;
    virtual void removeOnClickOnair() = 0;
};
