#pragma once

#include <memory>

namespace toolkit {
class AnimationTicker;
}

namespace platform {

// A ticker that reads platform::clock() and platform::scheduler() at each use, so
// transitions follow whatever clock and scheduler are installed (virtual time in tests).
std::shared_ptr<toolkit::AnimationTicker> schedulerAnimationTicker();

// Installs schedulerAnimationTicker() as the toolkit's animation ticker.
void installAnimationTicker();

} // namespace platform
