#pragma once

#include <QString>

namespace gallery {

// The all-menu (signed out and in) and the customer service against the stand-in: the centre, the
// FAQ with an entry open, the demo member's questions with an answer open, the question form;
// into outDir as "cs-<state>.png"; then each tab of the events tab as "events-<tab>.png".
void renderCsGallery(const QString &outDir);

} // namespace gallery
