/*
 * Checks the listener's alarms and the sleep timer in virtual time: which channel an alarm selects
 * at start, when it is next due, what firing stores, and when the timer stops playback. Each test
 * puts settings into temporary preferences, lets AlarmManager read them, and looks at the
 * preferences, the chosen channel or the JSON texts sent to the main port. The manager's state and
 * the port's name are process-wide, so the fixture resets them around every test, and loops that
 * arm the timer also reset it between cases.
 */
#include "app/managers/alarm_service.h"
#include "app/managers/manager_alarm.h"
#include "app/managers/manager_isolate.h"
#include "app/managers/manager_station.h"
#include "app/managers/setting_register.h"
#include "app/models/model_json.h"
#include "platform/platform_services.h"
#include "testkit/fake_time.h"
#include "tests/support/machine_zone.h"
#include "tests/support/test_helpers.h"
#include "toolkit/port_name_server.h"
#include "toolkit/receive_port.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>
#include <optional>

using testing_support::runTask;

namespace {

QDateTime local(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
}

// 2026-12-14 is a Monday. Alarms: 7:05 on Monday and Friday (channel 1), 7:05 on Sunday
// stored as 0 (channel 2), and one stored without an id.
const QStringList kAlarms = {
    QStringLiteral(R"({"alarmID":3,"ch":1,"alarmState":1,"alarmTime":"7:05 AM","weekDays":"[1,5]"})"),
    QStringLiteral(R"({"alarmID":4,"ch":2,"alarmState":0,"alarmTime":"7:05 AM","weekDays":"[0]"})"),
    QStringLiteral(R"({"ch":1,"alarmTime":"9:30 PM","weekDays":"[2]"})"),
};

// Temporary preferences, the main port's messages caught by name, and the sleep timer
// reset around every test.
class AlarmTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::installPreferences(&prefs);
        AlarmManager::resetForTesting();
        // The name is freed first, so that this test's port can take it even if another one still
        // holds it.
        toolkit::PortNameServer::removePortNameMapping(IsolateManager::kMainPortName);
        toolkit::PortNameServer::registerPortWithName(mainPort.sendPort(), IsolateManager::kMainPortName);
        QObject::connect(&mainPort, &toolkit::ReceivePort::received, [this](const QVariant &m) { messages.append(m.toString()); });
    }
    void TearDown() override
    {
        AlarmManager::resetForTesting();
        toolkit::PortNameServer::removePortNameMapping(IsolateManager::kMainPortName);
        // The preferences are a member of the fixture, so the platform must let go of the pointer
        // before they are destroyed.
        platform::installPreferences(nullptr);
    }

    // Writes the text past the manager's own setters, so nothing is armed until stopperFetch()
    // reads it.
    void storeStopper(const char *json) { prefs.setString(SettingRegister::stopper.key(), QString::fromUtf8(json)); }

    // Must stay above prefs: members are made in order, and the preferences need the folder's
    // path.
    QTemporaryDir dir;
    platform::Preferences prefs{dir.filePath(QStringLiteral("preferences.json"))};
    toolkit::ReceivePort mainPort;
    QStringList messages;
    testing_support::LogCapture log;
};

TEST_F(AlarmTest, AnAlarmDueAtStartSelectsItsChannelOnce)
{
    struct Case
    {
        const char *name;
        QDateTime now;
        std::optional<int> channel;
    };
    // An alarm matches through the whole of its minute, so 7:05:59 still counts and 7:06 does not.
    // 15 December is a Tuesday, whose only alarm is at 9:30 PM.
    const Case cases[] = {
        {"Monday in the alarm's minute", local(2026, 12, 14, 7, 5, 59), 1},
        {"Sunday stored as 0", local(2026, 12, 20, 7, 5), 2},
        {"a minute late", local(2026, 12, 14, 7, 6), std::nullopt},
        {"a day without the alarm", local(2026, 12, 15, 7, 5), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fakes::VirtualTime time(c.now);
        // Drops what the round before left; otherwise the skip-ad flag set by a matching case
        // would still be there when a later case expects none.
        prefs.clear();
        prefs.setStringList(SettingRegister::alarms.key(), kAlarms);

        // Has to run before the station manager is initialised, which takes the alarm's channel
        // from the preferences.
        runTask(AlarmManager::alarmSplashPrefSetter());
        StationManager station;
        runTask(station.initialize());
        EXPECT_EQ(station.currentChannelIndex(), c.channel.value_or(0));
        EXPECT_EQ(prefs.getBool(SettingRegister::alarmSkipAd.key()), c.channel ? std::optional<bool>(true) : std::nullopt);
        // The channel must be gone once it has been taken, or the next start would select it
        // again.
        EXPECT_FALSE(prefs.containsKey(SettingRegister::alarmChannel.key()));
        // The index is the alarm's place in the stored list. It equals channel minus one only
        // because of how kAlarms is laid out.
        EXPECT_TRUE(log.contains(QStringLiteral("AlarmManager alarmSplashPrefSetter matchedIndex : %1").arg(c.channel ? c.channel.value() - 1 : -1)));

        // The next start, a minute later, is on the listener's own channel again.
        time.advance(60'000);
        runTask(AlarmManager::alarmSplashPrefSetter());
        StationManager next;
        runTask(next.initialize());
        EXPECT_EQ(next.currentChannelIndex(), 0);
    }
}

TEST_F(AlarmTest, TheNextDueDateFollowsTheWeekdays)
{
    const auto alarm = [](const char *days) {
        const QString text = QStringLiteral(R"({"alarmTime":"7:00 AM","weekDays":"%1"})").arg(QLatin1String(days));
        return AlarmManager::parseAlarmList({text}).first();
    };
    struct Case
    {
        const char *days;
        QDateTime now;
        QDateTime due;
    };
    // On Monday at 8:00 the 7:00 alarm has passed, so [1,5] moves on to Friday the 18th and [1] a
    // full week to the 21st. From Saturday the 19th, [5,0] gives Sunday the 20th: 0 is the nearer
    // day although it is listed last.
    const Case cases[] = {
        {"[1,5]", local(2026, 12, 14, 6, 0), local(2026, 12, 14, 7, 0)},
        {"[1,5]", local(2026, 12, 14, 8, 0), local(2026, 12, 18, 7, 0)},
        {"[1]", local(2026, 12, 14, 8, 0), local(2026, 12, 21, 7, 0)},
        {"[5,0]", local(2026, 12, 19, 8, 0), local(2026, 12, 20, 7, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.days) + " at " + c.now.toString().toStdString());
        fakes::VirtualTime time(c.now);
        EXPECT_EQ(AlarmManager::nearestDateTime(alarm(c.days)), c.due);
    }
}

TEST_F(AlarmTest, AFiredAlarmIsStoredBackThenTheMissingServiceFails)
{
    fakes::VirtualTime time(local(2026, 12, 14, 7, 5));
    prefs.setStringList(SettingRegister::alarms.key(), kAlarms);

    AlarmManager::alarmCallback(4);
    // Moves no time; it only lets the queued message reach the port.
    time.advance(0);
    EXPECT_EQ(messages, QStringList{QStringLiteral(R"({"alarmID":4})")});

    // No alarm has ID 9, and the check after it shows that the stored list is left untouched.
    EXPECT_THROW(runTask(AlarmManager::alarmCallbackMain(9)), AlarmNotFound);
    EXPECT_EQ(prefs.getStringList(SettingRegister::alarms.key()), kAlarms);

    // The alarm stored without an id gets the first free one, written back before the
    // platform's missing alarm service fails.
    EXPECT_THROW(runTask(AlarmManager::alarmCallbackMain(0)), AlarmServiceUnavailable);
    // IDs 3 and 4 are taken, so 0 is free. The entry also gains an alarmState of 1, and since the
    // stored texts are compared as they are, the order of the keys matters.
    QStringList expected = kAlarms;
    expected[2] = QStringLiteral(R"({"alarmID":0,"ch":1,"alarmState":1,"alarmTime":"9:30 PM","weekDays":"[2]"})");
    EXPECT_EQ(prefs.getStringList(SettingRegister::alarms.key()), expected);

    // The later start-up step only reads; a broken list is an error for it to log.
    runTask(AlarmManager::alarmSplashReProgram());
    EXPECT_TRUE(log.contains(QStringLiteral("알람 재설정 시작.")));
    prefs.setStringList(SettingRegister::alarms.key(), {QStringLiteral("{")});
    EXPECT_THROW(runTask(AlarmManager::alarmSplashReProgram()), JsonTypeError);
}

TEST_F(AlarmTest, TheSleepTimerFiresOnceAtItsLocalTimeAcrossMidnight)
{
    struct Case
    {
        const char *name;
        const char *zone;
        QDate date;
        QTime now;
        const char *stored;
        qint64 expectedMs;
    };
    // The wait is real elapsed time, not the difference on the clock face. From 23:45 to 23:30 the
    // next day is normally 23 h 45 min; it is 22 h 45 min when the clocks go forward that night
    // and 24 h 45 min when they go back.
    const Case cases[] = {
        // clang-format off
        {"23:30 set at 23:45 fires tomorrow", "KST-9", {2026, 12, 14}, {23, 45}, R"({"stopTime":"11:30 PM","enabled":true})",
         (23 * 60 + 45) * 60'000LL},
        {"00:10 set at 23:50 fires after midnight", "KST-9", {2026, 12, 14}, {23, 50}, R"({"stopTime":"12:10 AM","enabled":true})",
         20 * 60'000LL},
        {"a night that loses an hour", "CET-1CEST,M3.5.0,M10.5.0/3", {2026, 3, 28}, {23, 45},
         R"({"stopTime":"11:30 PM","enabled":true})", (22 * 60 + 45) * 60'000LL},
        {"a night that gains an hour", "EST5EDT,M3.2.0,M11.1.0", {2026, 10, 31}, {23, 45},
         R"({"stopTime":"11:30 PM","enabled":true})", (24 * 60 + 45) * 60'000LL},
        // clang-format on
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the clock is made, because the local start time below is converted using the
        // machine's zone.
        testing_support::MachineZone zone(c.zone);
        fakes::VirtualTime time(QDateTime(c.date, c.now, Qt::LocalTime));
        messages.clear();
        storeStopper(c.stored);

        runTask(AlarmManager::stopperFetch());
        ASSERT_TRUE(AlarmManager::isStopperArmed());
        // One millisecond short of the stop, to show that it does not come early.
        time.advance(c.expectedMs - 1);
        EXPECT_TRUE(messages.isEmpty());
        time.advance(1);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages.first(), QStringLiteral("{\"stopper\":") + QString::fromUtf8(c.stored) + QLatin1Char('}'));
        // Whatever the night did to the offset, the clock on the wall shows exactly the time that
        // was set.
        EXPECT_EQ(time.clock.nowLocal().time(), *AlarmManager::stopper().stopTime);
        EXPECT_FALSE(AlarmManager::isStopperArmed());
        // Three more days pass the same time of day again: the timer fires once and does not
        // repeat daily.
        time.advance(3 * 24 * 3600 * 1000LL);
        EXPECT_EQ(messages.size(), 1);
        AlarmManager::resetForTesting();
    }
}

// The wall clock set while the timer waits (a network-time correction, a manual change) or a
// machine resumed from suspend: the stop still comes in its minute by the wall clock, once.
TEST_F(AlarmTest, TheSleepTimerStopsAtItsTimeOfDayWhenTheWallClockIsSet)
{
    // The timer is armed at 9:00 for 9:30. Set back at 9:10, the clock shows 9:09 or 8:10, leaving
    // 21 or 80 minutes to wait. Set forward at 9:05, it shows 9:25, leaving five minutes, or
    // 10:05, where the stop is already overdue and comes at the next check.
    const struct
    {
        const char *what;
        qint64 afterMs;   // of waiting, when the clock is set
        qint64 stepMs;    // how far the clock is set
        QTime stopsAfter; // the wall clock's time at the stop, at most a check later
    } cases[] = {
        {"set back a minute", 10 * 60'000, -60'000, QTime(9, 30)},
        {"set back an hour", 10 * 60'000, -3'600'000, QTime(9, 30)},
        {"set forward short of the stop", 5 * 60'000, 20 * 60'000, QTime(9, 30)},
        {"set forward past the stop, or resumed after an hour asleep", 5 * 60'000, 3'600'000, QTime(10, 5)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fakes::VirtualTime time(local(2026, 12, 14, 9, 0));
        messages.clear();
        storeStopper(R"({"stopTime":"9:30 AM","enabled":true})");
        runTask(AlarmManager::stopperFetch());
        time.advance(c.afterMs);
        // Sets the wall clock alone; unlike advance(), it lets no waiting time pass for the timer.
        time.clock.step(c.stepMs);

        std::optional<QTime> stoppedAt;
        // Keeps the time of the first message only; a second one would show in the count at the
        // end of the round.
        const auto watching = QObject::connect(&mainPort, &toolkit::ReceivePort::received, [&] {
            if (!stoppedAt)
                stoppedAt = time.clock.nowLocal().time();
        });
        time.advance(3 * 3600 * 1000LL);
        // The lambda refers to variables of this round, while the port lives on into the next one.
        QObject::disconnect(watching);
        ASSERT_TRUE(stoppedAt.has_value());
        EXPECT_GE(*stoppedAt, c.stopsAfter);
        // The stop may come late by one check interval at most, and the line above rules out an
        // early one.
        EXPECT_LE(c.stopsAfter.msecsTo(*stoppedAt), AlarmManager::kStopperCheckMs);
        EXPECT_FALSE(AlarmManager::isStopperArmed());
        time.advance(24 * 3600 * 1000LL);
        EXPECT_EQ(messages.size(), 1);
        AlarmManager::resetForTesting();
    }
}

TEST_F(AlarmTest, ChangingTheSettingCancelsAndRearms)
{
    fakes::VirtualTime time(local(2026, 12, 14, 21, 0));

    // Nothing stored: the setting stays as it is; a stored text that is not a setting fails.
    runTask(AlarmManager::stopperFetch());
    EXPECT_FALSE(AlarmManager::isStopperArmed());
    EXPECT_EQ(AlarmManager::stopper(), ModelStopper());
    storeStopper("not json");
    EXPECT_THROW(runTask(AlarmManager::stopperFetch()), JsonTypeError);

    // The dialog puts 22:05 into the setting; it is stored in the 12-hour form and armed.
    AlarmManager::stopper().stopTime = QTime(22, 5);
    // Storing a time does not switch the timer on: enabled stays false and nothing is armed until
    // enableStopper(true).
    runTask(AlarmManager::setStopperTime());
    EXPECT_EQ(prefs.getString(SettingRegister::stopper.key()), QStringLiteral(R"({"stopTime":"10:05 PM","enabled":false})"));
    EXPECT_FALSE(AlarmManager::isStopperArmed());
    runTask(AlarmManager::enableStopper(true));
    EXPECT_EQ(prefs.getString(SettingRegister::stopper.key()), QStringLiteral(R"({"stopTime":"10:05 PM","enabled":true})"));
    EXPECT_TRUE(AlarmManager::isStopperArmed());
    EXPECT_TRUE(log.contains(QStringLiteral("자동 정지 기능 설정. 다음 duration 후 정지 : 1:05:00.000000")));

    runTask(AlarmManager::enableStopper(false));
    EXPECT_FALSE(AlarmManager::isStopperArmed());
    // Goes on to 23:00, past the 22:05 stop, so a timer that was still armed would have sent its
    // message.
    time.advance(2 * 3600 * 1000);
    EXPECT_TRUE(messages.isEmpty());

    // Re-enabled at 23:00, then moved to 23:10: only the new time stops, once.
    runTask(AlarmManager::enableStopper(true));
    AlarmManager::stopper().stopTime = QTime(23, 10);
    runTask(AlarmManager::setStopperTime());
    time.advance(10 * 60'000);
    EXPECT_EQ(messages.size(), 1);
    // The day runs past 22:05 again, so the timer replaced by the move to 23:10 would show up here
    // as a second message.
    time.advance(24 * 3600 * 1000);
    EXPECT_EQ(messages.size(), 1);
}

} // namespace
