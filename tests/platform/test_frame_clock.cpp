#include "platform/frame_clock.h"
#include "testkit/fake_time.h"
#include "toolkit/route_transition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Two animations on the one clock: it ticks at the quicker one's pace and calls the slower one
// on those ticks at its own pace; once the quicker one stops, the clock goes back to the slower
// pace, and with none left no timer remains.
TEST(FrameClock, TicksAtTheQuickestPaceAndCallsEachAtItsOwn)
{
    fakes::VirtualTime time;
    std::vector<qint64> quick;
    std::vector<qint64> slow;
    const auto now = [&] { return time.clock.nowMsecsSinceEpoch(); };
    const auto gaps = [](const std::vector<qint64> &calls) {
        std::vector<qint64> between;
        for (std::size_t i = 1; i < calls.size(); ++i)
            between.push_back(calls[i] - calls[i - 1]);
        return between;
    };

    platform::ScheduledTimer slowCalls = platform::FrameClock::every(100, [&] { slow.push_back(now()); });
    time.advance(1000);
    EXPECT_EQ(slow.size(), 10u);
    EXPECT_EQ(time.scheduler.pendingCount(), 1);

    slow.clear();
    platform::ScheduledTimer quickCalls = platform::FrameClock::every(40, [&] { quick.push_back(now()); });
    time.advance(2000);
    EXPECT_EQ(time.scheduler.pendingCount(), 1); // one timer for both
    EXPECT_EQ(quick.size(), 50u);
    EXPECT_NEAR(double(slow.size()), 20.0, 1.0);
    for (const qint64 at : slow)
        EXPECT_TRUE(std::find(quick.begin(), quick.end(), at) != quick.end()) << "a call of its own at " << at;
    for (const qint64 gap : gaps(slow))
        EXPECT_TRUE(gap == 80 || gap == 120) << gap;

    quickCalls.cancel();
    EXPECT_FALSE(quickCalls.isActive());
    slow.clear();
    time.advance(1000);
    EXPECT_EQ(slow.size(), 10u);
    for (const qint64 gap : gaps(slow))
        EXPECT_EQ(gap, 100);

    EXPECT_TRUE(slowCalls.isActive());
    slowCalls.cancel();
    EXPECT_EQ(time.scheduler.pendingCount(), 0);
}

// The steady animations and the page transitions count time passing: the wall clock set back
// (a network-time correction, a manual change) or forward does not hold them still for the
// step's length, nor make them jump to their end.
TEST(FrameClock, AnimationsGoOnAtTheirPaceWhenTheWallClockIsSet)
{
    for (const fakes::WallClockStep &step : fakes::kWallClockSteps) {
        SCOPED_TRACE(step.what);
        fakes::VirtualTime time;
        int calls = 0;
        platform::ScheduledTimer steady = platform::FrameClock::every(100, [&] { ++calls; });
        toolkit::RouteTransition transition;
        bool done = false;
        transition.run(1.0, 1000, {}, [&] { done = true; });
        time.advance(500);
        EXPECT_EQ(calls, 5);

        time.clock.step(step.stepMs);
        time.advance(300);
        EXPECT_EQ(calls, 8);
        EXPECT_NEAR(transition.value(), 0.8, 0.02);
        EXPECT_FALSE(done);
        time.advance(200 + toolkit::AnimationTicker::kFrameMs);
        EXPECT_EQ(calls, 10);
        EXPECT_TRUE(done);
        EXPECT_EQ(transition.value(), 1.0);
    }
}

} // namespace
