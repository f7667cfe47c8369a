/*
 * Drives completers, a coroutine lock, change notifications and background tasks by hand, with
 * completers as the triggers that let a waiting coroutine go on. A helper coroutine runs to its
 * first unfinished wait as soon as it is called; the test then completes a trigger and checks the
 * effects right after that call returns. No event loop turns in between, so the order of
 * statements in a test is part of what it checks.
 */
#include "tests/support/test_helpers.h"
#include "toolkit/async_lock.h"
#include "toolkit/change_notifier.h"
#include "toolkit/completer.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/log_sink.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using testing_support::runTask;

namespace {

TEST(ChangeNotifier, NotifiesSynchronouslyOrOnceAfterTheFrame)
{
    toolkit::ChangeNotifier notifier;
    int calls = 0;
    QObject::connect(&notifier, &toolkit::ChangeNotifier::changed, [&] { ++calls; });

    notifier.notifyListeners();
    EXPECT_EQ(calls, 1);

    // Three requests made before posted events are delivered fold into one: the count stays at 1,
    // then goes to 2, not 4. A request after that delivery must schedule again, giving 3.
    notifier.notifyListenersAfterFrame();
    notifier.notifyListenersAfterFrame();
    notifier.notifyListenersAfterFrame();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(notifier.hasPendingNotification());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(calls, 2);
    notifier.notifyListenersAfterFrame();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(calls, 3);
}

// Takes the completer by value; the copy shares its state with the caller's, so completing the
// caller's with 41 resumes this wait. The added 1 makes 42 show that the body ran on afterwards.
QCoro::Task<int> awaitValue(toolkit::Completer<int> completer)
{
    co_return co_await completer + 1;
}

TEST(Completer, WaitersResumeWithTheValueOrTheError)
{
    toolkit::Completer<int> completer;
    auto before = awaitValue(completer);
    auto second = awaitValue(completer);
    EXPECT_FALSE(before.isReady());
    EXPECT_TRUE(completer.complete(41));
    EXPECT_FALSE(completer.complete(7)); // only the first completion counts
    EXPECT_TRUE(before.isReady());
    EXPECT_EQ(runTask(std::move(before)), 42);
    EXPECT_EQ(runTask(std::move(second)), 42);
    EXPECT_EQ(runTask(awaitValue(completer)), 42); // awaiting a completed one does not suspend

    toolkit::Completer<int> failing;
    auto waiting = failing.future();
    failing.completeError(std::make_exception_ptr(std::runtime_error("boom")));
    EXPECT_THROW(runTask(std::move(waiting)), std::runtime_error);

    toolkit::Completer<void> done;
    auto voidTask = done.future();
    EXPECT_FALSE(voidTask.isReady());
    done.complete();
    EXPECT_TRUE(voidTask.isReady());
}

TEST(Completer, FuturesNobodyHoldsLeaveTheStateIntact)
{
    auto completer = std::make_unique<toolkit::Completer<int>>();
    static_cast<void>(completer->future()); // dropped while waiting: runs on by itself
    static_cast<void>(completer->future());
    EXPECT_TRUE(completer->complete(5));
    EXPECT_TRUE(completer->isCompleted());
    EXPECT_EQ(runTask(completer->future()), 5);
    completer.reset(); // the last owner releases the state exactly once
}

// Keeps the guard until the body ends, so " out" is written before the next holder gets in. The
// lock and the list are references and must outlive the coroutine.
QCoro::Task<void> holdLock(toolkit::AsyncLock &lock, toolkit::Completer<void> release, QStringList &order, QString name)
{
    auto guard = co_await lock.lock();
    order.append(name + QStringLiteral(" in"));
    co_await release;
    order.append(name + QStringLiteral(" out"));
}

TEST(AsyncLock, HoldersRunOneAtATimeInArrivalOrder)
{
    toolkit::AsyncLock lock;
    QStringList order;
    toolkit::Completer<void> releaseA, releaseB, releaseC;
    auto a = holdLock(lock, releaseA, order, QStringLiteral("a"));
    auto b = holdLock(lock, releaseB, order, QStringLiteral("b"));
    auto c = holdLock(lock, releaseC, order, QStringLiteral("c"));
    EXPECT_EQ(order, QStringList{"a in"});
    releaseB.complete(); // b waits for the lock, not for its release
    EXPECT_EQ(order, QStringList{"a in"});
    releaseA.complete();
    // One call runs the chain: a leaves, b enters, finds its release already completed and leaves
    // too, then c enters and stops at its own release.
    EXPECT_EQ(order, (QStringList{"a in", "a out", "b in", "b out", "c in"}));
    EXPECT_TRUE(lock.isLocked());
    releaseC.complete();
    EXPECT_FALSE(lock.isLocked());
    EXPECT_TRUE(a.isReady() && b.isReady() && c.isReady());
}

QCoro::Task<void> failLater(toolkit::Completer<void> trigger)
{
    co_await trigger;
    throw std::runtime_error("lost connection");
}

TEST(FireAndForget, AnEscapingErrorIsLoggedUnderItsTag)
{
    QStringList seen;
    toolkit::setLogSink([&](toolkit::LogLevel level, const QString &tag, const QString &message) {
        if (level == toolkit::LogLevel::Error)
            seen.append(tag + QStringLiteral(": ") + message);
    });
    toolkit::Completer<void> trigger;
    toolkit::fireAndForget(failLater(trigger), QStringLiteral("Stats"));
    EXPECT_TRUE(seen.isEmpty());
    trigger.complete();
    // The sink writes to a local list, so it is removed before the assertion, which returns from
    // the test on failure.
    toolkit::setLogSink({});
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0], QStringLiteral("Stats: unhandled error in background work: lost connection"));
}

} // namespace
