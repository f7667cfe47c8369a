#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class GalleryAppShell;
class QPushButton;
class RouteListFrame;

namespace gallery {

// Lets the shell's time pass until shows holds (the stand-in answers in real time), then until
// the pictures in the window have arrived; a state that never arrives is kept, with the
// picture's name and what it waited for, for the run's verdict. Answers whether it arrived.
bool waitForState(GalleryAppShell &shell, const QString &picture, const QString &what, const std::function<bool()> &shows,
                  int timeoutMs = 8000);

// Presses seeAll and waits until the full list it opens shows its rows; answers the list on
// top of the window, or nullptr (the picture then fails the run).
RouteListFrame *openListPage(GalleryAppShell &shell, QPushButton *seeAll, const QString &picture);

// Keeps a state that never arrived (the picture's name and what it waited for) for the run's
// verdict, for a screen that waits for it in a way of its own.
void noteMissingState(const QString &picture, const QString &what);

// The states that never arrived, one line each.
QStringList missingStates();

} // namespace gallery
