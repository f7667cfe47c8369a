#include "app/controllers/controller_floating_bottom_panel.h"
#include "testkit/fake_time.h"
#include "tests/support/test_helpers.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

struct Values
{
    double dock, adver, chat, timeMachine;
};

Values values(const FloatingBottomPanelController &panel)
{
    return {panel.dockAnimationController().value(), panel.adverAnimationController().value(),
            panel.chatAnimationController().value(), panel.timeMachineAnimationController().value()};
}

void expectValues(const FloatingBottomPanelController &panel, Values expected)
{
    const Values actual = values(panel);
    EXPECT_DOUBLE_EQ(actual.dock, expected.dock);
    EXPECT_DOUBLE_EQ(actual.adver, expected.adver);
    EXPECT_DOUBLE_EQ(actual.chat, expected.chat);
    EXPECT_DOUBLE_EQ(actual.timeMachine, expected.timeMachine);
}

constexpr Values kLive{0, 1, 1, 0};
constexpr Values kDocked{1, 0, 0, 0};
constexpr Values kTimeMachine{0, 1, 0, 1};

class FloatingBottomPanelTest : public ::testing::Test
{
protected:
    fakes::VirtualTime time;
    FloatingBottomPanelController panel;

    // Enough for a move of the dock and the follow-up of the slots.
    void settle() { time.advance(400); }
};

} // namespace

TEST_F(FloatingBottomPanelTest, SizesFloatingAndDocked)
{
    EXPECT_EQ(panel.panelState(), FloatingBottomPanelState::inLive);
    expectValues(panel, kLive);
    EXPECT_DOUBLE_EQ(panel.floatingBottomPanelSize(), 290.0);
    EXPECT_DOUBLE_EQ(panel.innerChatPaddingSize(), 170.0);

    panel.toDock();
    settle();
    expectValues(panel, kDocked);
    EXPECT_DOUBLE_EQ(panel.floatingBottomPanelSize(), 100.0);
    EXPECT_DOUBLE_EQ(panel.innerChatPaddingSize(), 100.0);
    EXPECT_TRUE(panel.isDocked());
    EXPECT_TRUE(panel.isAdverClose());
    EXPECT_TRUE(panel.isChatPanelClose());
}

TEST_F(FloatingBottomPanelTest, DockMovesFirstAndTheSlotsFollow)
{
    panel.toDock();
    EXPECT_TRUE(panel.dockRequested());
    time.advance(140);
    EXPECT_GT(panel.dockAnimationController().value(), 0.5);
    EXPECT_DOUBLE_EQ(panel.chatAnimationController().value(), 1.0); // the slots wait for the dock
    time.advance(100);
    EXPECT_DOUBLE_EQ(panel.dockAnimationController().value(), 1.0);
    EXPECT_GT(panel.chatAnimationController().value(), 0.0);
    EXPECT_LT(panel.chatAnimationController().value(), 1.0);
    settle();
    expectValues(panel, kDocked);
}

// The follow-ups are never cancelled: each call's runs after its own 150 ms.
TEST_F(FloatingBottomPanelTest, QuickReversalsEndWhereTheLastCallLeads)
{
    panel.toDock();
    time.advance(100);
    panel.toFloating();
    settle();
    EXPECT_EQ(panel.panelState(), FloatingBottomPanelState::inLive);
    EXPECT_FALSE(panel.dockRequested());
    expectValues(panel, kLive);

    panel.toFloating();
    time.advance(100);
    panel.toDock();
    settle();
    EXPECT_EQ(panel.panelState(), FloatingBottomPanelState::inDocked);
    expectValues(panel, kDocked);
}

TEST_F(FloatingBottomPanelTest, NotifiesOnlyWhenEveryAnimationHasSettled)
{
    QSignalSpy changed(&panel, &toolkit::ChangeNotifier::changed);
    QSignalSpy frames(&panel, &FloatingBottomPanelController::frameChanged);
    panel.toDock();
    time.advance(200); // the dock has settled while the slots close
    EXPECT_GT(frames.count(), 0);
    EXPECT_EQ(changed.count(), 0);
    settle();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(panel.isPanelAnimating());

    // A value set directly (the slide chat drags the dock) notifies at once.
    changed.clear();
    panel.dockAnimationController().setValue(0.5);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(FloatingBottomPanelTest, TimeMachineFromFifteenSecondsBehindLive)
{
    struct Case
    {
        qint64 offset;
        FloatingBottomPanelState state;
        Values values;
    };
    for (const Case &c : {Case{14999, FloatingBottomPanelState::inLive, kLive},
                          Case{15000, FloatingBottomPanelState::inTimeMachine, kTimeMachine},
                          Case{12000, FloatingBottomPanelState::inLive, kLive}}) {
        SCOPED_TRACE(c.offset);
        panel.checkTimeMachineMode(c.offset);
        settle();
        EXPECT_EQ(panel.panelState(), c.state);
        expectValues(panel, c.values);
    }
}

// The player asks at each of its ticks: a mode already reached, its slots as it has them, sets
// nothing going (no follow-up waits on the clock), whichever the mode.
TEST_F(FloatingBottomPanelTest, AModeAlreadyReachedSetsNothingGoing)
{
    for (const qint64 offset : {qint64(0), qint64(20000)}) {
        SCOPED_TRACE(offset);
        panel.checkTimeMachineMode(offset);
        settle();
        for (int tick = 0; tick < 5; ++tick)
            panel.checkTimeMachineMode(offset);
        EXPECT_EQ(time.scheduler.pendingCount(), 0);
        expectValues(panel, offset == 0 ? kLive : kTimeMachine);
    }
}

TEST_F(FloatingBottomPanelTest, PlayerChangesWhileAnimatingOrDockedAreIgnored)
{
    panel.toDock();
    time.advance(50);
    panel.checkTimeMachineMode(40000); // animating
    settle();
    panel.checkTimeMachineMode(40000); // docked
    settle();
    EXPECT_EQ(panel.panelState(), FloatingBottomPanelState::inDocked);
    expectValues(panel, kDocked);

    panel.toFloating();
    time.advance(50);
    panel.checkTimeMachineMode(40000); // the dock still moves
    settle();
    EXPECT_EQ(panel.panelState(), FloatingBottomPanelState::inLive);
    panel.checkTimeMachineMode(40000);
    settle();
    EXPECT_EQ(panel.panelState(), FloatingBottomPanelState::inTimeMachine);
}

TEST_F(FloatingBottomPanelTest, DockingKeepsTheSlotToComeBackTo)
{
    panel.checkTimeMachineMode(20000);
    settle();
    panel.toDock();
    settle();
    EXPECT_EQ(panel.savedPanelState(), FloatingBottomPanelState::inTimeMachine);

    testing_support::LogCapture log;
    panel.toDock(); // already docked: the saved state stays
    EXPECT_TRUE(log.contains(QStringLiteral("already in program home")));
    EXPECT_EQ(panel.savedPanelState(), FloatingBottomPanelState::inTimeMachine);

    panel.toFloating();
    settle();
    EXPECT_EQ(panel.panelState(), FloatingBottomPanelState::inTimeMachine);
    expectValues(panel, kTimeMachine);
}

TEST_F(FloatingBottomPanelTest, ShowingAndHidingThePanelLeavesTheStateAlone)
{
    QSignalSpy changed(&panel, &toolkit::ChangeNotifier::changed);
    panel.hidePanel();
    EXPECT_FALSE(panel.panelShowing());
    panel.showingPanel();
    EXPECT_TRUE(panel.panelShowing());
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(panel.panelState(), FloatingBottomPanelState::inLive);
}

TEST(FloatingBottomPanelLifetime, DisposeWritesItsLine)
{
    testing_support::LogCapture log;
    {
        FloatingBottomPanelController panel;
    }
    EXPECT_TRUE(log.contains(QStringLiteral("No") + QString(121, QLatin1Char('!'))));
}
