#pragma once

// Whether a listener can reach a control: the one rule that the end-to-end driver's clicks
// and the gallery's check of every picture share, and widget tests click by. Plain Qt
// Widgets, built into the driver plug-in and the test support library.
#include <QPoint>
#include <QString>
#include <QStringList>

class QWidget;

namespace reachability {

enum class Reach {
    reached,  // a click there lands on the widget, a part of it or what holds it
    disabled, // it takes no input
    hidden,   // that point of it is cut off by what holds it (a list's viewport, say)
    covered,  // another widget lies on top there (nothing: the point is outside the window)
};

struct Verdict
{
    Reach reach = Reach::reached;
    QWidget *onTop = nullptr; // what lies on top, for covered
};

// Whether the widget is a control a listener acts on: a button, a field, a slider, a list, a
// combo or spin box (not a scroll bar), an editable text, or a named widget with a pointing
// hand over it (pressed like a button).
bool isControl(const QWidget *widget);

// What a real left click at point (the target's own coordinates) would meet.
Verdict reachAt(QWidget *target, QPoint point);

// The widget's object name, else its class "in" the nearest named widget holding it;
// "nothing" for none.
QString describe(const QWidget *widget);

// What the driver answers for a verdict: "ok", "disabled", "hidden", "covered by X".
QString answer(const Verdict &verdict);

// A left click at point of the target (its own coordinates), sent to its window as a real
// one comes, so that whatever lies on top there takes it; only when reachAt finds it reached.
// Answers as answer() does.
QString click(QWidget *target, QPoint point);

// The same at the target's centre.
QString click(QWidget *target);

// Every visible, enabled control shown in window that a listener cannot reach, one line
// each ("name: problem"): it has no area, reaches past the window's edges (outside a strip
// that scrolls that way), is cut off by what holds it without being scrolled out of its
// list, or is covered at its centre by another widget that is no modal layer meaning to
// cover.
QStringList unreachableControls(QWidget *window);

} // namespace reachability
