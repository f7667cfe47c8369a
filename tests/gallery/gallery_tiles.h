#pragma once

#include <QString>

namespace gallery {

// The music schedule and attendance tabs (list, empty, error), the banner strip, the song,
// rank and event rows, and the event page with its replies.
void renderTilesGallery(const QString &outDir);

} // namespace gallery
