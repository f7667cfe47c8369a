/*
 * Sends left-button presses through Qt's window-system entry with timestamps that match the real
 * time waited. The widget and double-click forms all end in the one press that takes a window,
 * which paces the events and keeps QTest's shared mouse timestamp in step.
 */
#include "tests/support/double_click.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace testing_support {

namespace {

void send(QWindow *window, QPoint point, QEvent::Type type, int timestamp)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    qt_handleMouseEvent(window, point, window->mapToGlobal(point), held, Qt::LeftButton, type, {}, timestamp);
}

QPoint inWindow(QWidget *widget, QPoint point)
{
    // The point (-1, -1) stands for the widget's centre.
    return widget->mapTo(widget->window(), point == QPoint(-1, -1) ? widget->rect().center() : point);
}

} // namespace

void press(QWindow *window, QPoint point, const QList<Press> &presses, const std::function<void(int ms)> &advance)
{
    // Clear of whatever QTest clicked before: no click of theirs pairs with these.
    const QPointer<QWindow> shown(window);
    // One past the double-click interval, so the first press starts a new click.
    const int start = QTest::lastMouseTimestamp + QTest::mouseDoubleClickInterval + 1;
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 moved = 0;
    // Runs the event loop until ms after the start, passing advance only the time gone since its
    // last call and never going beyond ms.
    const auto until = [&](int ms) {
        while (elapsed.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const qint64 now = std::min<qint64>(elapsed.elapsed(), ms);
            if (advance && now > moved)
                advance(int(now - moved));
            moved = std::max(moved, now);
        }
    };
    int last = 0;
    for (const Press &p : presses) {
        until(p.atMs);
        // Events handled while waiting may destroy the window; a null window ends the sequence
        // here too.
        if (!shown)
            break;
        send(window, point, QEvent::MouseButtonPress, start + p.atMs);
        until(p.atMs + p.holdMs);
        if (!shown)
            break;
        send(window, point, QEvent::MouseButtonRelease, start + p.atMs + p.holdMs);
        last = p.atMs + p.holdMs;
    }
    // Keeps QTest's next click from pairing with the last one sent here.
    QTest::lastMouseTimestamp = start + last + QTest::mouseDoubleClickInterval;
    QCoreApplication::processEvents();
}

void press(QWidget *widget, const QList<Press> &presses, const std::function<void(int ms)> &advance, QPoint point)
{
    press(widget->window()->windowHandle(), inWindow(widget, point), presses, advance);
}

void doubleClick(QWindow *window, QPoint point, int gapMs, const std::function<void(int ms)> &advance)
{
    // The gap runs from press to press: with 60, events fall at 0, 1, 60 and 61 ms.
    press(window, point, {{0, 1}, {gapMs, 1}}, advance);
}

void doubleClick(QWidget *widget, int gapMs, const std::function<void(int ms)> &advance, QPoint point)
{
    doubleClick(widget->window()->windowHandle(), inWindow(widget, point), gapMs, advance);
}

} // namespace testing_support
