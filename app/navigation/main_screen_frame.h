#pragma once

// What the main screen lays over the pages of its tabs: the bottom navigation bar, with the
// on-air circle standing above it. A page that keeps its own buttons clear of the bar finds
// the main screen among its ancestors by this base.
class MainScreenFrame
{
public:
    static constexpr int kBottomBarHeight = 56;
    static constexpr int kBottomBarRaise = 15; // the on-air circle above the bar

    virtual ~MainScreenFrame() = default;
};
