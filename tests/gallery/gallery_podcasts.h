#pragma once

#include <QString>

namespace gallery {

// The podcast lists against the stand-in: a programme's episode list (header open and
// folded, and its first page failing) and the podcast rows and cards; into outDir as
// "podcasts-<state>.png".
void renderPodcastListsGallery(const QString &outDir);

} // namespace gallery
