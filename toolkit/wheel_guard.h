#pragma once

class QWidget;

namespace toolkit {

// Makes control (a drop-down, a slider) inside a scrolling page take the wheel only while it
// has the keyboard focus (a drop-down's open list takes it anyway, being a window of its
// own): a wheel turned while the pointer merely passes over it scrolls the page and leaves
// its value. A wheel no longer gives it the focus either (WheelFocus becomes StrongFocus);
// a click or Tab still does.
void takeWheelOnlyWithFocus(QWidget *control);

} // namespace toolkit
