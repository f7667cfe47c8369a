#pragma once

#include <QString>

namespace gallery {

// The programme boards inside a programme home, for the signed-in demo member: the from-DJ
// board, its see-all pages and a failed section; the to-DJ board with every kind of row and
// its song-request filter; the detail page of a photo, a notice, the member's own text and
// another's, with the header's controls.
void renderBoardsGallery(const QString &outDir);

} // namespace gallery
