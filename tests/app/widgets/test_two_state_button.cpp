#include "app/widgets/controls/two_state_button.h"
#include "tests/support/fake_time.h"

#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

enum class Outcome { answersTrue, answersFalse, answersNothing, fails, absent };

const char *name(Outcome outcome)
{
    switch (outcome) {
    case Outcome::answersTrue: return "true";
    case Outcome::answersFalse: return "false";
    case Outcome::answersNothing: return "nothing";
    case Outcome::fails: return "fails";
    case Outcome::absent: return "absent";
    }
    return "";
}

TEST(TwoStateButton, OnTurnsOffWhateverTheActionDidAndOffTurnsOnOnlyOnTrue)
{
    struct Case
    {
        bool before;
        Outcome action;
        bool after;
    };
    const Case cases[] = {
        {false, Outcome::answersTrue, true},     {false, Outcome::answersFalse, false}, {false, Outcome::answersNothing, false},
        {false, Outcome::fails, false},          {false, Outcome::absent, false},       {true, Outcome::answersTrue, false},
        {true, Outcome::fails, false},           {true, Outcome::absent, false},
    };
    for (const Case &c : cases) {
        fakes::VirtualTime time;
        int onRuns = 0;
        int offRuns = 0;
        const Outcome outcome = c.action;
        TwoStateButton::OnAction onAction;
        TwoStateButton::OffAction offAction;
        if (outcome != Outcome::absent) {
            onAction = [&onRuns, outcome]() -> QCoro::Task<void> {
                ++onRuns;
                if (outcome == Outcome::fails)
                    throw std::runtime_error("no network");
                co_return;
            };
            offAction = [&offRuns, outcome]() -> QCoro::Task<std::optional<bool>> {
                ++offRuns;
                switch (outcome) {
                case Outcome::answersTrue: co_return true;
                case Outcome::answersFalse: co_return false;
                case Outcome::fails: throw std::runtime_error("no network");
                default: co_return std::nullopt;
                }
            };
        }
        TwoStateButton button(c.before, QStringLiteral("구독중"), QStringLiteral("구독하기+"), onAction, offAction);
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        time.advance(0);
        const std::string label = std::string(c.before ? "on, " : "off, ") + name(c.action);
        EXPECT_EQ(button.state(), c.after) << label;
        EXPECT_EQ(button.text(), c.after ? QStringLiteral("구독중") : QStringLiteral("구독하기+")) << label;
        EXPECT_EQ(c.before ? onRuns : offRuns, outcome == Outcome::absent ? 0 : 1) << label;
        EXPECT_EQ(c.before ? offRuns : onRuns, 0) << label;
    }
}

} // namespace
