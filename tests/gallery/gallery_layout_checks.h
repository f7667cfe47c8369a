#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace gallery {

// Faults of layout a picture of window shows, one line each (empty when none): a text cut
// without an ellipsis (a label's or a button's text wider than the room it has, or cut off
// by what holds it other than a list's viewport); a picture view larger than what holds it,
// or a label's picture cut by what holds it other than a list's viewport;
// a picture drawn off the centre of its box where it is meant to be centred, cut at both
// ends (fitted to its height in too narrow a box) or cut by the window's edges; a picture drawn
// larger than 1.5 times its own pixels in either direction (stretched); a list cut
// at its end while it leaves a band wider than 40 px blank at one side of the window; Qt's own
// window grey (#EFEFEF) where a ground was left unpainted; a page wider than the list or
// the part that holds it (a list's rows wider than its viewport, a part a layout placed past
// its holder's edge).
QStringList layoutFaults(QWidget *window);

// Why a picture taken of shown is not the listener's window (empty when it is): the listener
// sees every page, sheet and dialog inside the application's own title bar, so such a picture
// is of a whole window that the title bar fills, its bar across the top at the window's full
// width. A fixture of a single part is drawn without it and is not checked.
QString windowChromeFault(QWidget *shown);

// Why a picture taken of shown is not the listener's window (empty when it is): a page of a
// bottom tab (a tab's own page or a page opened over it, which the application shows only on
// the main screen's tabs) drawn without the main screen's bottom tabs, where the listener
// always meets it between the player bar and the bottom tabs.
QString bottomTabFault(QWidget *shown);

// Why a picture taken of shown is not the listener's window (empty when it is): a panel, a
// sheet or a dialog drawn over nothing. The listener meets each over the screen that opens
// it, so the page under everything the window shows (the root navigator's top page) is one
// of the application's screens, never a bare widget that only holds parts placed by hand.
QString overNothingFault(QWidget *shown);

// The faults of a picture of the whole window (the title bar, the bottom tabs under a tab's
// page, no part over nothing), one line each; none for a fixture (see isFixture), which is
// drawn on its own on purpose.
QStringList windowFaults(QWidget *shown, const QString &picture);

} // namespace gallery
