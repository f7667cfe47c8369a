#pragma once

#include <QString>

namespace gallery {

// The window's own chrome: the title bar over a page with the update dialog, the keyboard
// menu over the main screen's content and simple mode; into outDir as "chrome-<state>.png".
void renderChromeGallery(const QString &outDir);

} // namespace gallery
