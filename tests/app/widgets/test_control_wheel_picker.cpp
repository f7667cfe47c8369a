/*
 * Drives the wheel picker by drag, mouse wheel, keys and direct steps, and the time picker through
 * its hour and minute wheels. Values come round at both ends, and a signal spy counts one report
 * for each value passed, not just for the one landed on.
 */
#include "app/widgets/controls/control_time_wheel_picker.h"
#include "app/widgets/controls/control_wheel_picker.h"

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

constexpr int kRow = ControlWheelPicker::kItemHeight;

TEST(ControlWheelPicker, AnOffsetStandsOnTheNearestValueAroundTheWheel)
{
    const struct
    {
        double offset;
        int index;
    } cases[] = {
        {0, 0},
        {kRow * 0.49, 0},
        {kRow * 0.5, 1},
        {kRow * 3.0, 3},
        {kRow * 23.6, 0},
        {kRow * 24.0, 0},
        {-kRow * 0.49, 0},
        {-kRow * 0.51, 23},
        {-kRow * 25.0, 23},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ControlWheelPicker::indexAt(c.offset, kRow, 24), c.index) << c.offset;
    // An empty wheel has no values to come round to and answers 0.
    EXPECT_EQ(ControlWheelPicker::indexAt(100, kRow, 0), 0);
}

TEST(ControlWheelPicker, DraggingReportsEveryValuePassedAndSnapsOnRelease)
{
    ControlWheelPicker wheel({"00", "01", "02", "03", "04", "05"});
    wheel.resize(80, 140);
    QSignalSpy changed(&wheel, &ControlWheelPicker::valueChanged);

    // Up by three rows and a bit: 1, 2 and 3 pass through the middle.
    QTest::mousePress(&wheel, Qt::LeftButton, {}, QPoint(40, 120));
    // A move has no button of its own, so the first button argument is none; the second, the
    // buttons held, is what keeps the drag going.
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 120 - kRow * 3 - 10), QPointF(40, 120 - kRow * 3 - 10), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&wheel, &move);
    ASSERT_EQ(changed.size(), 3);
    EXPECT_EQ(changed.at(2).at(0).toInt(), 3);
    QTest::mouseRelease(&wheel, Qt::LeftButton, {}, QPoint(40, 120 - kRow * 3 - 10));
    // The 10 pixels beyond three rows are dropped on release, without a further report.
    EXPECT_EQ(wheel.currentIndex(), 3);
    EXPECT_EQ(changed.size(), 3);

    // Down past the first value comes round to the last.
    QTest::mousePress(&wheel, Qt::LeftButton, {}, QPoint(40, 10));
    QMouseEvent down(QEvent::MouseMove, QPointF(40, 10 + kRow * 4), QPointF(40, 10 + kRow * 4), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&wheel, &down);
    // Four rows back from 3 is -1, which comes round to 5, the last of six values.
    EXPECT_EQ(wheel.currentIndex(), 5);
    // A move without the button (the release was lost) ends the drag.
    QMouseEvent lost(QEvent::MouseMove, QPointF(40, 130), QPointF(40, 130), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&wheel, &lost);
    // The drag is over by now, so this long move must leave the value alone.
    QMouseEvent after(QEvent::MouseMove, QPointF(40, 0), QPointF(40, 0), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&wheel, &after);
    EXPECT_EQ(wheel.currentIndex(), 5);
}

TEST(ControlWheelPicker, TheMouseWheelStepsOnceANotchAndKeysStepToo)
{
    ControlWheelPicker wheel({"a", "b", "c"});
    const auto roll = [&wheel](int delta) {
        // The delta is in Qt's wheel units, 120 to a notch; a negative one goes to the next value.
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&wheel, &event);
    };
    roll(-120);
    EXPECT_EQ(wheel.currentIndex(), 1);
    roll(-60); // half a notch waits for the other half
    EXPECT_EQ(wheel.currentIndex(), 1);
    roll(-60);
    EXPECT_EQ(wheel.currentIndex(), 2);
    roll(120);
    EXPECT_EQ(wheel.currentIndex(), 1);
    QTest::keyClick(&wheel, Qt::Key_Down);
    QTest::keyClick(&wheel, Qt::Key_Down);
    // From 1 the two key presses go to 2 and then round to 0.
    EXPECT_EQ(wheel.currentIndex(), 0);
}

TEST(ControlTimeWheelPicker, ShowsAndReportsTheTimeOfItsTwoWheels)
{
    ControlTimeWheelPicker picker(QTime(23, 59));
    EXPECT_EQ(picker.time(), QTime(23, 59));
    QSignalSpy changed(&picker, &ControlTimeWheelPicker::timeChanged);
    // The minute goes from 59 to 0 without carrying into the hour, which stays 23.
    picker.minuteWheel()->step(1); // the minutes come round; the hour stays
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toTime(), QTime(23, 0));
    // Two steps from 23 pass 0 and stop at 1, adding two reports to the earlier one.
    picker.hourWheel()->step(2); // each hour passed is reported
    ASSERT_EQ(changed.size(), 3);
    EXPECT_EQ(changed.at(1).at(0).toTime(), QTime(0, 0));
    EXPECT_EQ(changed.at(2).at(0).toTime(), QTime(1, 0));
    picker.setTime(QTime(7, 5)); // set from outside: not reported
    EXPECT_EQ(picker.time(), QTime(7, 5));
    EXPECT_EQ(changed.size(), 3);
}

} // namespace
