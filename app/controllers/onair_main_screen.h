#pragma once

#include <functional>

// What the on-air screen needs of the main screen around it: which bottom tab is selected,
// the floating live panel shown or hidden, the slide chat's panel closed, and the action the
// main screen runs when the on-air tab is chosen again. MainScreenForOnair gives the main
// screen's; tests give a fake.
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

class ControlSlideChatController;
class RouteMainController;

// The main screen's controller and its slide chat as the on-air screen sees them.
class MainScreenForOnair : public IOnairMainScreen
{
public:
    MainScreenForOnair(RouteMainController &controller, ControlSlideChatController &slideChat);

    int selectedPage() const override;
    void showPanels() override;
    void hidePanels() override;
    void closeChatPanel() override;
    void setOnClickOnair(std::function<void()> action) override;
    void removeOnClickOnair() override;

private:
    RouteMainController &m_controller;
    ControlSlideChatController &m_slideChat;
};
