/*
 * Drives the toolkit's animations from the platform's clock and a periodic scheduler timer, whose
 * handle cancels it.
 */
#include "platform/animation_ticker.h"

#include "platform/platform_services.h"
#include "toolkit/animation_ticker.h"

#include <memory>

namespace platform {

namespace {

class SchedulerAnimationTicker final : public toolkit::AnimationTicker
{
public:
    qint64 nowMs() const override { return platform::clock().monotonicMsecs(); }

    Handle everyFrame(std::function<void()> onFrame) override
    {
        // The closure shares ownership of the timer, so copies of it keep the same timer alive and
        // cancel that one.
        auto timer = std::make_shared<ScheduledTimer>(platform::scheduler().periodic(kFrameMs, std::move(onFrame)));
        return Handle([timer] { timer->cancel(); });
    }
};

} // namespace

std::shared_ptr<toolkit::AnimationTicker> schedulerAnimationTicker()
{
    return std::make_shared<SchedulerAnimationTicker>();
}

void installAnimationTicker()
{
    toolkit::setAnimationTicker(schedulerAnimationTicker());
}

} // namespace platform
