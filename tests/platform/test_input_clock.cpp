#include "platform/input_clock.h"
#include "testkit/fake_time.h"
#include "testkit/wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

#include <gtest/gtest.h>

// A busy application may handle both clicks of a double click long after the listener made
// them: the clicks' own times still tell one double click from two clicks.
TEST(InputClock, TheClicksOwnTimesTellADoubleClickHandledLate)
{
    platform::InputClock::watch();
    const unsigned long interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QObject receiver;
    const auto clickAt = [&](unsigned long at) {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            event.setTimestamp(at);
            QCoreApplication::sendEvent(&receiver, &event);
        }
    };
    const unsigned long start = platform::InputClock::latest().value_or(0) + 100'000;
    clickAt(start);
    const platform::InputClock::Mark first = platform::InputClock::mark();
    EXPECT_FALSE(platform::InputClock::inputSince(first));
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(testing_support::waitUntil([&] { return clock.elapsed() > qint64(interval) + 20; }));
    clickAt(start + 100); // the second click of the double click, handled late
    EXPECT_TRUE(platform::InputClock::inputSince(first));
    EXPECT_TRUE(platform::InputClock::withinDoubleClick(first));
    clickAt(start + 100 + interval); // a click of its own
    EXPECT_FALSE(platform::InputClock::withinDoubleClick(first));
}

// Without input since the mark (a call no click made), the run's clock decides.
TEST(InputClock, WithoutNewInputTheClockDecides)
{
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    platform::InputClock::Mark mark = platform::InputClock::mark();
    EXPECT_TRUE(platform::InputClock::withinDoubleClick(mark));
    mark.atMs -= interval + 1;
    EXPECT_FALSE(platform::InputClock::withinDoubleClick(mark));
}

// That clock counts time passing: the wall clock set back or forward meanwhile neither makes a
// later call the same tap nor parts a double click.
TEST(InputClock, AStepOfTheWallClockIsNoTimePassing)
{
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    for (const qint64 stepMs : {-60'000LL, 3'600'000LL}) {
        SCOPED_TRACE(stepMs);
        fakes::VirtualTime time;
        const platform::InputClock::Mark mark = platform::InputClock::mark();
        time.clock.step(stepMs);
        time.advance(interval - 1);
        EXPECT_TRUE(platform::InputClock::withinDoubleClick(mark));
        time.advance(1);
        EXPECT_FALSE(platform::InputClock::withinDoubleClick(mark));
    }
}
