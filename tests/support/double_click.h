#pragma once

#include <QList>
#include <QPoint>

#include <functional>

class QWidget;
class QWindow;

namespace testing_support {

// A press as a listener makes it: pressed atMs after the first press of its sequence and
// held for holdMs.
struct Press
{
    int atMs = 0;
    int holdMs = 1;
};

// Presses as a listener makes them, through the window system at point (the window's
// coordinates): each at its time and held for its hold, with real time passing and the event
// loop running in between, every event stamped with that time, so that Qt and the application
// tell a double click by the presses' own times. advance, when given, moves a virtual clock
// on with the real one.
void press(QWindow *window, QPoint point, const QList<Press> &presses, const std::function<void(int ms)> &advance = {});
// The same at point of widget (its own coordinates; by default its centre), through its window.
void press(QWidget *widget, const QList<Press> &presses, const std::function<void(int ms)> &advance = {}, QPoint point = QPoint(-1, -1));

// A double click: a press and a release, gapMs of real time with the event loop running, a
// second press and release, so that Qt itself tells the second press for a double click.
void doubleClick(QWindow *window, QPoint point, int gapMs, const std::function<void(int ms)> &advance = {});
// The same at point of widget (its own coordinates; by default its centre), through its window.
void doubleClick(QWidget *widget, int gapMs, const std::function<void(int ms)> &advance = {}, QPoint point = QPoint(-1, -1));

// The gaps between the two clicks that every double-click test tries: a quick pair and a
// slow one, both well inside the platform's double-click interval.
inline constexpr int kDoubleClickGapsMs[] = {60, 150};

} // namespace testing_support
