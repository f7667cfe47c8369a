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

} // namespace

void doubleClick(QWindow *window, QPoint point, int gapMs, const std::function<void(int ms)> &advance)
{
    // Clear of whatever QTest clicked before: no click of theirs pairs with these.
    const QPointer<QWindow> shown(window);
    const int start = QTest::lastMouseTimestamp + QTest::mouseDoubleClickInterval + 1;
    send(window, point, QEvent::MouseButtonPress, start);
    send(window, point, QEvent::MouseButtonRelease, start + 1);
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 moved = 0;
    while (elapsed.elapsed() < gapMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const qint64 now = std::min<qint64>(elapsed.elapsed(), gapMs);
        if (advance && now > moved)
            advance(int(now - moved));
        moved = now;
    }
    if (shown) {
        send(window, point, QEvent::MouseButtonPress, start + gapMs);
        if (shown)
            send(window, point, QEvent::MouseButtonRelease, start + gapMs + 1);
    }
    QTest::lastMouseTimestamp = start + gapMs + 1 + QTest::mouseDoubleClickInterval;
    QCoreApplication::processEvents();
}

void doubleClick(QWidget *widget, int gapMs, const std::function<void(int ms)> &advance, QPoint point)
{
    QWidget *top = widget->window();
    const QPoint at = widget->mapTo(top, point == QPoint(-1, -1) ? widget->rect().center() : point);
    doubleClick(top->windowHandle(), at, gapMs, advance);
}

} // namespace testing_support
