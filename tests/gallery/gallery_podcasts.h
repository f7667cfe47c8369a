#pragma once

#include <QString>

namespace gallery {

// The podcast lists against the stand-in: a programme's episode list (header open and
// folded, and its first page failing), the podcast rows and cards, the podcast page with the
// full lists behind its "모두보기" (recommendations, a category's programmes, the podcasts
// heard last) and the attendance record; into outDir as "podcasts-<state>.png".
void renderPodcastListsGallery(const QString &outDir);

} // namespace gallery
