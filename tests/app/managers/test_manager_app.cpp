/*
 * Exercises the static state behind AppManager: the Korean wall clock, the running state, the
 * keyboard height and the wait for external work. The fixture resets that state on both sides of a
 * test, so no test depends on what another one set. The clock test feeds fixed instants through a
 * fake clock while it switches the machine's zone. The other tests drive the setters and lifecycle
 * calls, then compare the getters, the stored preferences and the captured log lines.
 */
#include "app/managers/manager_app.h"
#include "platform/platform_services.h"
#include "testkit/fake_time.h"
#include "tests/support/machine_zone.h"
#include "tests/support/test_helpers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

using testing_support::LogCapture;
using testing_support::runTask;

namespace {

// Built with Qt::UTC so that the instant stays the same whichever machine zone is in force when it
// is computed.
qint64 utc(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC).toMSecsSinceEpoch();
}

class AppManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { AppManager::resetForTesting(); }
    void TearDown() override { AppManager::resetForTesting(); }
};

TEST_F(AppManagerTest, KoreaTimeIsUtcPlusNineWhateverTheMachinesZone)
{
    struct Case
    {
        // POSIX TZ syntax counts the offset westwards, so its sign is the reverse of zoneMinutes:
        // "KST-9" is 540 minutes ahead of UTC and "<-0330>3:30" is 210 behind.
        const char *tz;
        qint64 now;
        // Carries no zone of its own, so only its date and time fields are compared, never the
        // instant it would stand for.
        QDateTime korea; // the Korean wall clock expected in the fields
        // Includes summer time: the same EST5EDT rule gives -300 in December and -240 in July.
        int zoneMinutes;
    };
    const Case cases[] = {
        {"KST-9", utc(2026, 12, 14, 3, 0), QDateTime(QDate(2026, 12, 14), QTime(12, 0)), 540},
        // 15:00 UTC is the next day's midnight in Korea.
        {"UTC0", utc(2026, 12, 14, 15, 0), QDateTime(QDate(2026, 12, 15), QTime(0, 0)), 0},
        {"UTC0", utc(2026, 12, 14, 14, 59, 59, 999), QDateTime(QDate(2026, 12, 14), QTime(23, 59, 59, 999)), 0},
        // 10:00 on a UTC-5 machine, midnight of the next Korean day.
        {"EST5EDT,M3.2.0,M11.1.0", utc(2026, 12, 14, 15, 0), QDateTime(QDate(2026, 12, 15), QTime(0, 0)), -300},
        // The machine's summer time changes nothing in Korea.
        {"EST5EDT,M3.2.0,M11.1.0", utc(2026, 7, 1, 14, 30), QDateTime(QDate(2026, 7, 1), QTime(23, 30)), -240},
        {"IST-5:30", utc(2026, 12, 31, 15, 0, 0, 1), QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0, 1)), 330},
        {"<-0330>3:30", utc(2026, 12, 14, 0, 0), QDateTime(QDate(2026, 12, 14), QTime(9, 0)), -210},
    };
    fakes::VirtualTime time;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.tz) + " " + c.korea.toString(Qt::ISODateWithMs).toStdString());
        // Lives for one iteration, so each case runs under its own zone.
        testing_support::MachineZone zone(c.tz);
        time.clock.set(c.now);

        const QDateTime now = AppManager::currentDate();
        EXPECT_EQ(now.date(), c.korea.date());
        EXPECT_EQ(now.time(), c.korea.time());
        EXPECT_EQ(now.toMSecsSinceEpoch(), c.now); // the real instant is kept
        // The count is milliseconds since Korean midnight: 23:59:59.999 gives 86399999 and 00:00
        // gives 0.
        EXPECT_EQ(AppManager::currentTime().count(), c.korea.time().msecsSinceStartOfDay());
        const QDateTime midnight = AppManager::currentDateWithoutCurrentTime();
        EXPECT_EQ(midnight.date(), c.korea.date());
        EXPECT_EQ(midnight.time(), QTime(0, 0));
        // Holds only if both values carry the Korean offset. A midnight built in the machine's
        // zone would be 14 hours off in the December UTC-5 case.
        EXPECT_EQ(now.toMSecsSinceEpoch() - midnight.toMSecsSinceEpoch(), AppManager::currentTime().count());
        EXPECT_EQ(AppManager::timezoneMinutes(), c.zoneMinutes);
    }
    // On a machine in Korea, Korea time is the local time.
    testing_support::MachineZone korea("KST-9");
    // QDateTime equality compares instants, so the wall clock fields need the separate check that
    // follows.
    EXPECT_EQ(AppManager::currentDate(), platform::clock().nowLocal());
    EXPECT_EQ(AppManager::currentDate().time(), platform::clock().nowLocal().time());
}

TEST_F(AppManagerTest, RunningStateChangesAreLogged)
{
    LogCapture log;
    EXPECT_EQ(AppManager::savedAppRunningState(), AppRunningState::init); // taken at the first read
    AppManager::setAppRunningState(AppRunningState::normal);
    AppManager::setAppRunningState(AppRunningState::background);
    EXPECT_EQ(AppManager::appRunningState(), AppRunningState::background);
    // The saved state is a snapshot: the two later changes moved the current state but not this
    // one.
    EXPECT_EQ(AppManager::savedAppRunningState(), AppRunningState::init);
    EXPECT_TRUE(log.contains(QStringLiteral("AppRunningState changed AppRunningState.init -> AppRunningState.normal")));
    EXPECT_TRUE(log.contains(QStringLiteral("AppRunningState changed AppRunningState.normal -> AppRunningState.background")));
}

TEST_F(AppManagerTest, KeyboardHeightKeepsOnlyHeightsAboveTheDefault)
{
    QTemporaryDir dir;
    platform::Preferences prefs(dir.filePath(QStringLiteral("preferences.json")));
    // The installed pointer refers to a local object, so it has to be taken out again before the
    // test returns.
    platform::installPreferences(&prefs);
    LogCapture log;

    AppManager::setKeyboardHeight(300.0); // before initialize: kept, not stored
    EXPECT_EQ(AppManager::keyboardHeight(), 300.0);
    EXPECT_FALSE(prefs.containsKey(QStringLiteral("keyboardHeight")));
    runTask(AppManager::initialize());

    // The limit is exclusive: 250.0, the default itself, is ignored just like 100.0 and NaN.
    for (double ignored : {250.0, 100.0, std::nan("")})
        AppManager::setKeyboardHeight(ignored);
    EXPECT_EQ(AppManager::keyboardHeight(), 300.0);
    // The single entry belongs to the 300.0 set before initialize; the three ignored heights log
    // nothing.
    EXPECT_EQ(log.count(QStringLiteral("keyboardHeight Update")), 1);

    // Lower than the current 300.0 yet accepted, because a height is measured against the default
    // and not against the previous one. After initialize it is stored as well.
    AppManager::setKeyboardHeight(251.0);
    EXPECT_EQ(AppManager::keyboardHeight(), 251.0);
    EXPECT_EQ(prefs.getDouble(QStringLiteral("keyboardHeight")), 251.0);
    EXPECT_TRUE(log.contains(QStringLiteral("keyboardHeight Update 250.0 => 300.0")));
    EXPECT_TRUE(log.contains(QStringLiteral("keyboardHeight Update 300.0 => 251.0")));
    platform::installPreferences(nullptr);
}

TEST_F(AppManagerTest, TheNextResumeEndsTheWaitForExternalWork)
{
    LogCapture log;
    AppManager::onResumed(); // nothing pending: only the log line
    EXPECT_TRUE(log.contains(QStringLiteral("AppLifecycle resumed, (AppManager)external work complete : null")));

    // Only one wait can be pending: a second call completes the first, and the next resume
    // completes the second.
    auto first = AppManager::waitExternalWork();
    auto second = AppManager::waitExternalWork(); // releases the first instead of leaving it hanging
    EXPECT_TRUE(first.isReady());
    EXPECT_FALSE(second.isReady());

    AppManager::onResumed();
    EXPECT_TRUE(second.isReady());
    EXPECT_FALSE(AppManager::hasPendingExternalWork());
    EXPECT_TRUE(log.contains(QStringLiteral("AppLifecycle resumed, (AppManager)external work complete : Completer<void>")));
}

} // namespace
