#pragma once

#include <QString>

namespace gallery {

// The customer service, the all-menu and the events against the stand-in: the centre, the
// FAQ with an entry open, the demo member's questions with an answer open, the question form;
// into outDir as "cs-<state>.png".
void renderCsGallery(const QString &outDir);

} // namespace gallery
