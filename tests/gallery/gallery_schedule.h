#pragma once

#include <QString>

namespace gallery {

// The programme schedule (each tab, an expanded and a failed tile, the day picker), the
// programme search, the square tile, and the podcast detail and reply panels.
void renderScheduleGallery(const QString &outDir);

} // namespace gallery
