#pragma once

namespace platform {

// Installs, as the toolkit's animation ticker, one that reads platform::clock() and
// platform::scheduler() at each use, so transitions follow whatever clock and scheduler
// are installed (virtual time in tests).
void installAnimationTicker();

} // namespace platform
