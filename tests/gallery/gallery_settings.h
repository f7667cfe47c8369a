#pragma once

#include <QString>

namespace gallery {

// The settings screens against the stand-in: the region map, the blocked users (full, empty,
// the switch row open), the preferences, the recordings (full, empty), the tips list and a
// tip; into outDir as "settings-<state>.png".
void renderSettingsGallery(const QString &outDir);

} // namespace gallery
