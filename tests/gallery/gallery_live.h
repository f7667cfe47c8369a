#pragma once

#include <QString>

namespace gallery {

// The floating live panel with its three icons, the live poll before and after a vote, and
// the visible radio's page with its controls, into outDir as "live-<state>.png".
void renderLiveGallery(const QString &outDir);

} // namespace gallery
