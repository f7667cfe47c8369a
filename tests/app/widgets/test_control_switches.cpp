/*
 * Checks the two-state and multi-state switches in two ways: static geometry functions are
 * compared with worked numbers, and live controls are clicked with the mouse. Their callbacks are
 * coroutines, which a test can hold open with a Completer to look at the switch before the answer
 * arrives. Virtual time stands in for the clock, so the knob's and pill's moves end when a test
 * advances it.
 */
#include "app/widgets/controls/control_multi_state_switch.h"
#include "app/widgets/controls/control_switches.h"
#include "testkit/fake_time.h"
#include "tests/support/double_click.h"
#include "toolkit/completer.h"
#include "toolkit/second_press_guard.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(TwoStateSwitch, TheCallbackMayRefuseOrCorrectTheTap)
{
    struct Case
    {
        bool before;
        // Empty means the callback ended without an opinion; a value is the state the switch must
        // end in, whatever was tapped.
        std::optional<bool> answer;
        bool after;
    };
    const Case cases[] = {
        {false, false, false},       // refused
        {false, std::nullopt, true}, // no answer keeps the new value
        {false, true, true},
        {true, true, true}, // refused the other way
        {true, std::nullopt, false},
    };
    // For {true, true, true} the tap shows false and asks about false, then the answer true brings
    // the switch back to true.
    for (const Case &c : cases) {
        fakes::VirtualTime time;
        toolkit::Completer<std::optional<bool>> answer;
        QList<bool> asked;
        TwoStateSwitch control(c.before, [&](bool value) -> QCoro::Task<std::optional<bool>> {
            asked.append(value);
            // The callback suspends here until answer.complete() below, which leaves the test a
            // moment to see the tapped value before it is settled.
            auto waiting = answer.future();
            co_return co_await std::move(waiting);
        });
        control.show();
        QTest::mouseClick(&control, Qt::LeftButton);
        // The new value shows at once, while the callback runs.
        EXPECT_EQ(control.value(), !c.before);
        EXPECT_EQ(asked, QList<bool>{!c.before});
        answer.complete(c.answer);
        time.advance(TwoStateSwitch::kMoveMs);
        // In the failure message -1 stands for no answer.
        EXPECT_EQ(control.value(), c.after) << c.before << " answered " << (c.answer ? int(*c.answer) : -1);
    }
}

// Where the switch's drawing in its window puts the knob: at the left (false) or the right
// (true), by the knob's colour at either place; nothing when neither or both show it.
std::optional<bool> drawnKnob(QWidget &window, const TwoStateSwitch &control)
{
    const TwoStateSwitch::Style style;
    // Grabs through the window rather than from the control, so a control that changed its value
    // without its drawing following is caught.
    const QImage drawn = window.grab(control.geometry()).toImage();
    const qreal ratio = drawn.devicePixelRatio();
    const auto knobAt = [&](double position) {
        // The rectangle is in logical pixels and the image in device pixels, hence the ratio.
        const QPointF centre = TwoStateSwitch::knobRect(style, position).center() * ratio;
        return drawn.pixelColor(centre.toPoint()) == style.knobColor;
    };
    const bool left = knobAt(0.0);
    const bool right = knobAt(1.0);
    // A knob halfway covers x from 17.5 to 37.5, while the points looked at are x 15 and x 40, so
    // neither shows it and the result is empty.
    if (left == right)
        return std::nullopt;
    return right;
}

TEST(TwoStateSwitch, AClickThroughTheWindowDrawsTheStateItLeaves)
{
    // The settings' switches answer at once, the blocked users' once the preference is stored.
    struct Case
    {
        const char *name;
        bool before;
        // When true the callback finishes without suspending, inside the click itself; when false
        // it waits for the Completer.
        bool answerAtOnce;
        std::optional<bool> answer;
        bool after;
    };
    const Case cases[] = {
        {"answered at once", false, true, true, true},
        {"answered at once, turned off", true, true, false, false},
        {"kept without an answer", false, true, std::nullopt, true},
        {"refused at once", false, true, false, false},
        {"answered later", true, false, false, false},
        {"refused later", false, false, false, false},
    };
    for (const Case &c : cases) {
        for (const bool doubleClicked : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (doubleClicked ? ", double clicked" : ", clicked"));
            fakes::VirtualTime time;
            toolkit::Completer<std::optional<bool>> later;
            int asked = 0;
            // Declared after the Completer and the counter that the callback captures by
            // reference, so the window and the switch it owns are destroyed before them.
            QWidget window;
            window.resize(200, 100);
            auto *control = new TwoStateSwitch(
                c.before, [&](bool value) -> QCoro::Task<std::optional<bool>> {
                    ++asked;
                    if (c.answerAtOnce)
                        co_return c.answer;
                    auto waiting = later.future();
                    co_return co_await std::move(waiting);
                },
                &window);
            control->move(40, 30);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            // Checks the drawing before the click too, so that a wrong start cannot pass for a
            // correct end.
            ASSERT_EQ(drawnKnob(window, *control), std::optional<bool>(c.before));
            if (doubleClicked) {
                // With the guard in place the two presses must count as one tap; a second one
                // would ask again and turn the switch back.
                toolkit::SecondPressGuard::install();
                testing_support::doubleClick(control, testing_support::kDoubleClickGapsMs[0], [&time](int ms) { time.advance(ms); });
            } else {
                // Sent to the native window, so Qt has to find the switch under the point. The
                // switch is a direct child, so its geometry is already in window coordinates.
                QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, control->geometry().center());
            }
            EXPECT_EQ(asked, 1);
            if (!c.answerAtOnce)
                later.complete(c.answer);
            // Two travel times leave room for the knob to go across and, when refused, to come
            // back.
            time.advance(TwoStateSwitch::kMoveMs * 2);
            EXPECT_EQ(control->value(), c.after);
            EXPECT_EQ(drawnKnob(window, *control), std::optional<bool>(c.after));
        }
    }
}

TEST(TwoStateSwitch, TheKnobSitsAtTheLeftWhenOffAndAtTheRightWhenOn)
{
    const TwoStateSwitch::Style style;
    EXPECT_EQ(TwoStateSwitch::knobRect(style, 0.0), QRectF(5, 5, 20, 20));
    EXPECT_EQ(TwoStateSwitch::knobRect(style, 1.0), QRectF(30, 5, 20, 20));
    // The knob's left edge travels from 5 to 30, so halfway is 5 + 25 / 2 = 17.5.
    EXPECT_EQ(TwoStateSwitch::knobRect(style, 0.5), QRectF(17.5, 5, 20, 20));
}

TEST(MultiStateSwitch, ItsWidthCountsFifteenPerCharacterAndEightPerLabel)
{
    const std::pair<QStringList, int> cases[] = {
        {{QStringLiteral("zeVU"), QStringLiteral("riZU"), QStringLiteral("VOVE7")}, 219},
        {{QStringLiteral("서울"), QStringLiteral("전체 보기")}, (2 * 15 + 8) + (5 * 15 + 8)},
        {{}, 0},
    };
    for (const auto &[labels, width] : cases) {
        EXPECT_EQ(MultiStateSwitch::totalWidthOf(labels), width) << labels.join(QLatin1Char(',')).toStdString();
        MultiStateSwitch control(labels, {}, 0);
        EXPECT_EQ(control.width(), width);
    }
}

TEST(MultiStateSwitch, PillsAndLabelsSitAtTheirAlignments)
{
    const MultiStateSwitch::Style style;
    // The pills share the width less 4 at either end: 211 / 3, about 70.3 each.
    const double thumbWidth = (219 - 8) / 3.0;
    EXPECT_EQ(MultiStateSwitch::thumbRect(style, 219, 3, 0), QRectF(4, 14, thumbWidth, 28));
    // The first pill is flush left and the last flush right, with the middle one centred in the
    // 211 between the insets, at about x 74.3.
    EXPECT_EQ(MultiStateSwitch::thumbRect(style, 219, 3, 1), QRectF(4 + (211 - thumbWidth) / 2, 14, thumbWidth, 28));
    EXPECT_EQ(MultiStateSwitch::thumbRect(style, 219, 3, 2), QRectF(215 - thumbWidth, 14, thumbWidth, 28));
    // Fewer than two labels: the one pill fills the middle; none, no pill.
    EXPECT_EQ(MultiStateSwitch::thumbRect(style, 68, 1, 0), QRectF(4, 14, 60, 28));
    EXPECT_TRUE(MultiStateSwitch::thumbRect(style, 0, 0, 0).isEmpty());

    // The outer boxes are 18 wider than their texts and the middle one 8. The middle box is
    // centred, (219 - 38) / 2 = 90.5, and the last ends at the right edge, 219 - 58 = 161.
    const QList<QRectF> boxes = MultiStateSwitch::labelBoxes(219, {30, 30, 40});
    EXPECT_EQ(boxes, (QList<QRectF>{QRectF(0, 0, 48, 56), QRectF(90.5, 0, 38, 56), QRectF(161, 0, 58, 56)}));
    // x 60 and x 150 fall in the gaps between boxes, and y 57 lies below their height of 56; such
    // taps select nothing.
    const std::pair<QPointF, std::optional<int>> taps[] = {
        {{1, 28}, 0},
        {{47, 55}, 0},
        {{60, 28}, std::nullopt},
        {{109, 0}, 1},
        {{218, 28}, 2},
        {{150, 28}, std::nullopt},
        {{100, 57}, std::nullopt},
    };
    for (const auto &[point, label] : taps)
        EXPECT_EQ(MultiStateSwitch::labelAt(boxes, point), label) << point.x() << "," << point.y();
}

TEST(MultiStateSwitch, ATapSelectsTheFirstLabelEqualToTheOneTapped)
{
    fakes::VirtualTime time;
    QList<int> reported;
    const auto report = [&](int index) -> QCoro::Task<void> {
        reported.append(index);
        co_return;
    };
    // The first and third labels are equal on purpose, and the control starts on index 1.
    MultiStateSwitch control({QStringLiteral("zeVU"), QStringLiteral("riZU"), QStringLiteral("zeVU")}, report, 1);
    control.show();
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(control.width() / 2, 28));
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(control.width() - 20, 28));
    time.advance(MultiStateSwitch::kMoveMs);
    // The tap on the label already selected is reported as well, and the tap on the third label
    // reports 0, the first index with that text, not 2.
    EXPECT_EQ(reported, (QList<int>{1, 0}));
    EXPECT_EQ(control.selectedIndex(), 0);

    control.setSelectedIndex(1); // the parent shows another choice
    EXPECT_EQ(control.selectedIndex(), 1);
    // A selection set from code moves the switch without calling the callback, so the list is
    // unchanged.
    EXPECT_EQ(reported, (QList<int>{1, 0}));
}

} // namespace
