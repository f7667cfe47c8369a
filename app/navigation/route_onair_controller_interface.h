#pragma once

// What the in-app links need of the on-air screen's controller: moving its page tab
// controller (0 to 2 the channels, 3 the podcast page), which then follows the page change
// as a tap on that page would. The on-air screen's controller implements it; tests give a
// fake.
class IRouteOnairController
{
public:
    virtual ~IRouteOnairController() = default;

    static constexpr int kPodcastPage = 3;

    virtual void moveTabController(int index) = 0;
};
