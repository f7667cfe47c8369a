#pragma once

#include <QString>

namespace gallery {

// The podcast player with an episode (its details and its replies) and the dialogs the later
// screens open: the recording's sheet, the programme information, the music schedule, the
// sleep-timer picker and the note before a one-to-one question; into outDir as
// "<screen>-<state>.png".
void renderPodcastGallery(const QString &outDir);

} // namespace gallery
