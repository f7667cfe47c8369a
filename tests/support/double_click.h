#pragma once

#include <QPoint>

#include <functional>

class QWidget;
class QWindow;

namespace testing_support {

// A double click as a listener makes it: a press and a release, gapMs of real time with the
// event loop running, a second press and release, all through the window system at point
// (the window's coordinates), so that Qt itself tells the second press for a double click.
// advance, when given, moves a virtual clock on with the real one in between.
void doubleClick(QWindow *window, QPoint point, int gapMs, const std::function<void(int ms)> &advance = {});
// The same at point of widget (its own coordinates; by default its centre), through its window.
void doubleClick(QWidget *widget, int gapMs, const std::function<void(int ms)> &advance = {}, QPoint point = QPoint(-1, -1));

// The gaps between the two clicks that every double-click test tries: a quick pair and a
// slow one, both well inside the platform's double-click interval.
inline constexpr int kDoubleClickGapsMs[] = {60, 150};

} // namespace testing_support
