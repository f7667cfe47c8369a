#pragma once

#include <QGuiApplication>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

namespace testing_support {

// One notch of the wheel (angle 120 away from the listener, -120 towards) turned with the
// pointer over target's centre, delivered to target's window as the window system delivers
// it: whatever lies there takes it, and a widget that ignores it hands it on to what holds it.
inline void wheelThroughWindow(QWidget *target, int angle)
{
    QWidget *top = target->window();
    const QPointF at = target->mapTo(top, target->rect().center());
    QWheelEvent wheel(at, top->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // As QTest delivers its keys: sendEvent would mark the event as the program's own.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QGuiApplication::instance()->notify(top->windowHandle(), &wheel);
}

} // namespace testing_support
