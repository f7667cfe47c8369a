#pragma once

#include "tests/gallery/gallery_variant.h"

#include <QStringList>

#include <functional>
#include <memory>

class QApplication;
class QWidget;

namespace gallery {

// The start of a program that draws the gallery's screens (the gallery, the double-click
// sweep, the still-holds check) in a variant (one of variants()): a home of the run's own
// (testing_support::OwnHome), the offscreen platform with the variant's screen unless a
// platform is named, the variant's ratio as the scale, the application object, the toolkit's
// log and the counting animation ticker. argc lives as long as the answer.
std::unique_ptr<QApplication> startDrawingProgram(int &argc, char **argv, const Variant &variant = variants().front());

// Installs, as the toolkit's animation ticker, the platform's (on whatever clock and
// scheduler are installed), counting the transitions that run so that a picture can wait
// for them to end.
void installCountingAnimationTicker();

// What the window still waits for before it shows a settled state, one short line each
// (empty when settled): a loading row of the list kit or another loading indicator in view,
// a network picture in view whose download has not ended, a banner strip in view whose first
// picture is not ready yet, a transition still running.
QStringList stillWaitingFor(QWidget *window);

// Lets time pass until done() holds: real events are handled and virtual time (when
// installed) moves on at the pace of real time, so that the stand-in's answers arrive before
// a request's time-out as they would in the application. Gives up after a limit of real time
// (scaled like every test wait); answers whether done() held.
bool waitFor(const std::function<bool()> &done);

// Lets time pass as waitFor does until the window has settled; answers what it still waited
// for when the limit passed, empty when it settled.
QStringList waitUntilSettled(QWidget *window);

// The kit's error shown in view in the window (its error page or the retry line under
// rows), one line each.
QStringList shownErrors(QWidget *window);
// The grey boxes of pictures that did not arrive, shown in view in the window, one line each.
QStringList shownPictureBoxes(QWidget *window);

} // namespace gallery
