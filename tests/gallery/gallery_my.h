#pragma once

#include <QString>

namespace gallery {

// The my page against the stand-in (the demo member's, after it chatted on the main screen,
// also scrolled to its activity, and a member with nothing), the subscribed programmes and
// podcasts, each tab of the history, a text's dialog viewing and editing, and both tabs of the
// likes; into outDir as "my-<state>.png".
void renderMyGallery(const QString &outDir);

} // namespace gallery
