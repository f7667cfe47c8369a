#pragma once

#include <QString>

namespace gallery {

// The my page against the stand-in (the demo member's, and a member with nothing), each tab of
// the history, a text's dialog viewing and editing, and both tabs of the likes; into outDir as
// "my-<state>.png".
void renderMyGallery(const QString &outDir);

} // namespace gallery
