#pragma once

#include <QString>

namespace gallery {

// One line saying what state the picture (its name without ".png") shows, for the index;
// empty for a picture nobody described yet.
QString captionOf(const QString &picture);

// Whether the picture is a fixture: a single part (a control of the list kit, the player bar,
// a reply list, a list's rows or one tab's panel) drawn on its own at the window's size, not
// the listener's window with its title bar, so that each of its states can be looked at. The
// index marks it so; every other picture is the window as the listener sees it.
bool isFixture(const QString &picture);

} // namespace gallery
