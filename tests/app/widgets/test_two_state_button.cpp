/*
 * Clicks a real TwoStateButton and compares its state, text and busy flag with what its action
 * answered. The two actions passed to the constructor are coroutines that count their runs: the
 * first belongs to the on state, the second to the off state. A click starts the action of the
 * current state, and its answer arrives once VirtualTime is advanced. One test runs through the
 * outcomes from both states, the other holds an answer open while a second click lands.
 */
#include "app/widgets/controls/two_state_button.h"
#include "testkit/fake_time.h"
#include "toolkit/completer.h"

#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

enum class ButtonOutcome {
    answersTrue,
    answersFalse,
    fails,
    absent
};

const char *name(ButtonOutcome outcome)
{
    switch (outcome) {
    case ButtonOutcome::answersTrue: return "true";
    case ButtonOutcome::answersFalse: return "false";
    case ButtonOutcome::fails: return "fails";
    case ButtonOutcome::absent: return "absent";
    }
    return "";
}

// Either state changes only when its action answers true: a cancel that fails keeps "구독중".
TEST(TwoStateButton, EitherStateTurnsOnlyWhenItsActionAnswersTrue)
{
    struct Case
    {
        bool before;
        ButtonOutcome action;
        bool after;
    };
    const Case cases[] = {
        {false, ButtonOutcome::answersTrue, true},
        {false, ButtonOutcome::answersFalse, false},
        {false, ButtonOutcome::fails, false},
        {false, ButtonOutcome::absent, false},
        {true, ButtonOutcome::answersTrue, false},
        {true, ButtonOutcome::answersFalse, true},
        {true, ButtonOutcome::fails, true},
        {true, ButtonOutcome::absent, true},
    };
    for (const Case &c : cases) {
        // Clock, counters and button are built anew for each case, so no run or pending answer
        // carries over. The counters are declared before the button because its actions keep
        // references to them.
        fakes::VirtualTime time;
        int onRuns = 0;
        int offRuns = 0;
        const ButtonOutcome outcome = c.action;
        auto action = [outcome](int &runs) -> TwoStateButton::Action {
            if (outcome == ButtonOutcome::absent)
                return {};
            // runs is itself a reference, so the capture refers to the loop's counter and stays
            // valid after the outer lambda has returned.
            return [&runs, outcome]() -> QCoro::Task<bool> {
                ++runs;
                // The co_return below makes this lambda a coroutine, so the exception is kept in
                // the task and reaches whoever awaits it, not the code that merely calls the
                // action.
                if (outcome == ButtonOutcome::fails)
                    throw std::runtime_error("no network");
                co_return outcome == ButtonOutcome::answersTrue;
            };
        };
        TwoStateButton button(c.before, QStringLiteral("구독중"), QStringLiteral("구독하기+"), action(onRuns), action(offRuns));
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        time.advance(0);
        const std::string label = std::string(c.before ? "on, " : "off, ") + name(c.action);
        EXPECT_EQ(button.state(), c.after) << label;
        EXPECT_EQ(button.text(), c.after ? QStringLiteral("구독중") : QStringLiteral("구독하기+")) << label;
        // Starting on, only onRuns may rise; starting off, only offRuns. An absent action leaves
        // both at 0.
        EXPECT_EQ(c.before ? onRuns : offRuns, outcome == ButtonOutcome::absent ? 0 : 1) << label;
        EXPECT_EQ(c.before ? offRuns : onRuns, 0) << label;
        EXPECT_FALSE(button.isBusy()) << label;
    }
}

TEST(TwoStateButton, IgnoresTapsWhileItsActionRuns)
{
    fakes::VirtualTime time;
    // Keeps the action suspended until complete() is called, which gives the second click a
    // running action to meet.
    toolkit::Completer<bool> answer;
    int runs = 0;
    TwoStateButton button(false, QStringLiteral("구독중"), QStringLiteral("구독하기+"), {}, [&]() -> QCoro::Task<bool> {
        ++runs;
        auto waiting = answer.future();
        co_return co_await std::move(waiting);
    });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    time.advance(0);
    EXPECT_TRUE(button.isBusy());
    // The text does not run ahead of the answer: it is still the off text while the action waits.
    EXPECT_EQ(button.text(), QStringLiteral("구독하기+"));
    answer.complete(true);
    time.advance(0);
    // Two clicks, one run: the second was dropped, not queued, since the count is still 1 after
    // the first has finished.
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(button.state());
    EXPECT_EQ(button.text(), QStringLiteral("구독중"));
}

} // namespace
