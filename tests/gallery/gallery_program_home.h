#pragma once

#include <QString>

namespace gallery {

// The programme home on the main screen against the stand-in in this process: five tabs
// expanded, collapsed, with a detail page's controls, three tabs, the fetch error and the
// appeal sheet over it, the replay tab, and the attendance ranking of the programme on air for
// the signed-in demo member; into outDir as "programHome-<state>.png".
void renderProgramHomeGallery(const QString &outDir);

} // namespace gallery
