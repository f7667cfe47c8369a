#pragma once

#include <QString>

namespace gallery {

// The list kit's controls in their states: loading, the error with its retry, the empty
// text, rows with the retry line of a failed further page, the tab strip, counted fields,
// expandable rows, a bottom sheet; into outDir as "kit-<state>.png".
void renderKitGallery(const QString &outDir);

} // namespace gallery
