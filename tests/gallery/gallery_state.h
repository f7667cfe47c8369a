#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class GalleryAppShell;

namespace gallery {

// Lets the shell's time pass until shows holds (the stand-in answers in real time), then until
// the pictures in the window have arrived; a state that never arrives is kept, with the
// picture's name and what it waited for, for the run's verdict. Answers whether it arrived.
bool waitForState(GalleryAppShell &shell, const QString &picture, const QString &what, const std::function<bool()> &shows,
                  int timeoutMs = 8000);

// The states that never arrived, one line each.
QStringList missingStates();

} // namespace gallery
