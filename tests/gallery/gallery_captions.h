#pragma once

#include <QString>

namespace gallery {

// One line saying what state the picture (its name without ".png") shows, for the index;
// empty for a picture nobody described yet.
QString captionOf(const QString &picture);

} // namespace gallery
