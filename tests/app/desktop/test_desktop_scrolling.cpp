/*
 * Drives real scroll areas with made-up wheel and mouse events and reads the scroll bars
 * afterwards. sendEvent() delivers at once, so a bar can be read straight after the call. The
 * controllers and behaviours under test are constructed on an area and act from then on without
 * further calls.
 */
#include "app/desktop/desktop_draggable_scroll_behavior.h"
#include "app/desktop/desktop_faster_scroll_controller.h"
#include "app/desktop/desktop_scroll_behavior.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A list 200 pixels high (or wide) over content 20 times as long.
std::unique_ptr<QScrollArea> list(Qt::Orientation orientation = Qt::Vertical)
{
    // The area takes ownership of the content through setWidget(), so the caller holds only the
    // area.
    auto area = std::make_unique<QScrollArea>();
    auto *content = new QWidget;
    content->setFixedSize(orientation == Qt::Vertical ? QSize(180, 4000) : QSize(4000, 180));
    area->setWidget(content);
    area->resize(200, 200);
    // Shown so that the layout is done and the bars have their real range before a test scrolls.
    area->show();
    return area;
}

QScrollBar *bar(QScrollArea &area)
{
    return area.verticalScrollBar();
}

// One wheel step; negative towards the end of the list.
void wheel(QScrollArea &area, int angle)
{
    const QPointF at(50, 50);
    // Only the angle delta is set, and the pixel delta stays empty as with an ordinary mouse
    // wheel. One notch is 120 units.
    QWheelEvent event(at, area.viewport()->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(area.viewport(), &event);
}

TEST(DesktopFasterScrollController, EachWheelStepAddsTheExtraStepWithinTheRange)
{
    // The step without the controller is measured rather than assumed, because it depends on the
    // platform's settings.
    auto plain = list();
    wheel(*plain, -120);
    const int platformStep = bar(*plain)->value();
    ASSERT_GT(platformStep, 0);

    auto faster = list();
    new DesktopFasterScrollController(80, faster.get());
    wheel(*faster, -120);
    EXPECT_EQ(bar(*faster)->value(), platformStep + 80);
    // One step down and one up cancel out only if the extra 80 is applied in both directions.
    wheel(*faster, -120);
    wheel(*faster, 120);
    EXPECT_EQ(bar(*faster)->value(), platformStep + 80);

    bar(*faster)->setValue(100); // by code: no extra step
    EXPECT_EQ(bar(*faster)->value(), 100);

    // Ten pixels before the end, so the extra step has to stop at the maximum.
    bar(*faster)->setValue(bar(*faster)->maximum() - 10);
    wheel(*faster, -120);
    EXPECT_EQ(bar(*faster)->value(), bar(*faster)->maximum());
    bar(*faster)->setValue(0);
    wheel(*faster, 120); // already at the start: nothing moves
    EXPECT_EQ(bar(*faster)->value(), 0);

    auto autoScroll = list();
    EXPECT_EQ(accelerateAutoScrollController(autoScroll.get())->extraStep(), 80);
}

// Press, a move to the midpoint, a move to the end and the release, with the button held until the
// last event.
void drag(QScrollArea &area, const QPointingDevice *device, QPoint from, QPoint to)
{
    QWidget *viewport = area.viewport();
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier, device);
        QApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

TEST(DesktopScrollBehavior, TouchDragsEveryListAndTheMouseOnlyTheDraggableOnes)
{
    // Both devices send the same kind of mouse event, so the device type is all that tells a
    // finger from a mouse.
    const QPointingDevice mouse(QStringLiteral("test mouse"), 901, QInputDevice::DeviceType::Mouse,
                                QPointingDevice::PointerType::Generic, QInputDevice::Capability::Position, 1, 3);
    const QPointingDevice touch(QStringLiteral("test touch"), 902, QInputDevice::DeviceType::TouchScreen,
                                QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 1, 0);

    auto ordinary = list();
    new DesktopScrollBehavior(ordinary.get());
    drag(*ordinary, &mouse, QPoint(100, 150), QPoint(100, 50));
    EXPECT_EQ(bar(*ordinary)->value(), 0);
    drag(*ordinary, &touch, QPoint(100, 150), QPoint(100, 50));
    // The content follows the pointer one to one: from y 150 to 50 is 100 pixels towards the end.
    EXPECT_EQ(bar(*ordinary)->value(), 100);

    auto horizontal = list(Qt::Horizontal);
    new DesktopDraggableScrollBehavior(horizontal.get());
    drag(*horizontal, &mouse, QPoint(150, 100), QPoint(30, 100));
    EXPECT_EQ(horizontal->horizontalScrollBar()->value(), 120);
    // Two pixels of travel are too few to start a drag, so the bar keeps the 120 from before.
    drag(*horizontal, &mouse, QPoint(50, 100), QPoint(52, 100)); // a click, not a drag
    EXPECT_EQ(horizontal->horizontalScrollBar()->value(), 120);
}

} // namespace
