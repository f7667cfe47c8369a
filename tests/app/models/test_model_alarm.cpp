/*
 * Checks how alarms and the stop timer turn into JSON text and back. Both carry their time in the
 * same twelve-hour text, so that form is tested first; writing, reading, refusing bad objects and
 * giving out identifiers follow. Reads go from a parsed object through fromJson, and a field of
 * the wrong shape must end in JsonTypeError instead of a guessed value. The tests share no state
 * and can run in any order.
 */
#include "app/models/model_alarm.h"
#include "app/models/model_json.h"
#include "app/models/model_stopper.h"
#include "tests/support/test_helpers.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using testing_support::jsonObject;

TEST(ModelAlarm, TimeTextIsTheTwelveHourClock)
{
    // Hours 0 and 12 are both written as 12, and only the suffix tells them apart. Minutes are
    // padded to two digits, the hour is not: 14:07 becomes "2:07 PM".
    const std::pair<QTime, const char *> cases[] = {
        {QTime(0, 0), "12:00 AM"},
        {QTime(0, 5), "12:05 AM"},
        {QTime(7, 5), "7:05 AM"},
        {QTime(11, 59), "11:59 AM"},
        {QTime(12, 0), "12:00 PM"},
        {QTime(12, 5), "12:05 PM"},
        {QTime(14, 7), "2:07 PM"},
        {QTime(23, 59), "11:59 PM"},
    };
    for (const auto &[time, text] : cases) {
        EXPECT_EQ(ModelAlarm::timeText(time), QString::fromLatin1(text));
    }
    // Sends each minute of the day through the text and back, so no two times may share a text.
    // Minute 847, for example, is 14:07. ASSERT stops at the first mismatch, which keeps one fault
    // from printing up to 1440 failures.
    for (int minute = 0; minute < 24 * 60; ++minute) {
        const QTime time(minute / 60, minute % 60);
        ASSERT_EQ(ModelAlarm::parseTimeText(ModelAlarm::timeText(time)), time) << minute;
    }
    // The parser takes only what timeText writes: no padded hour, no hour 0 or 13, no lower-case
    // suffix and no surrounding white space, a final newline included.
    for (const char *bad : {"", "7:5 AM", "07:05 AM", "0:05 AM", "13:00 PM", "7:05", "7:05 am", "7:05 AM ", " 7:05 AM",
                            "7:05 AM\n", "7:60 AM", "오전 7:05"}) {
        EXPECT_FALSE(ModelAlarm::parseTimeText(QString::fromUtf8(bad))) << bad;
    }
}

TEST(ModelAlarm, StoredTextKeepsItsOrderAndReadsBack)
{
    // The 42 seconds are dropped on construction. The text holds only hours and minutes, so an
    // alarm that kept them would not equal itself after being read back.
    const ModelAlarm alarm(QTime(7, 5, 42), 1, {1, 3, 5}, 4, AlarmState::FIRING);
    EXPECT_EQ(alarm.alarmTime(), QTime(7, 5));
    // Comparing the whole text pins the key order, which a QJsonObject would sort. The week days
    // are an array written inside a string, not a JSON array.
    EXPECT_EQ(alarm.toJsonText(), QStringLiteral(R"({"alarmID":4,"ch":1,"alarmState":2,"alarmTime":"7:05 AM","weekDays":"[1,3,5]"})"));
    EXPECT_EQ(ModelAlarm::fromJson(QJsonDocument::fromJson(alarm.toJsonText().toUtf8()).object()), alarm);
    EXPECT_EQ(toString(alarm.alarmState()), QStringLiteral("AlarmState.FIRING"));
    EXPECT_EQ(toString(AlarmState::DISABLED), QStringLiteral("AlarmState.DISABLED"));

    // A missing state reads as ACTIVE, while a stored 0 reads as DISABLED, so absence must not be
    // treated as zero here. A missing channel does become 0.
    const ModelAlarm midnight = ModelAlarm::fromJson(jsonObject(R"({"alarmID":1,"alarmTime":"12:05 AM","weekDays":"[0]"})"));
    EXPECT_EQ(midnight.alarmTime(), QTime(0, 5));
    EXPECT_EQ(midnight.channel(), 0);
    EXPECT_EQ(midnight.alarmState(), AlarmState::ACTIVE);
    EXPECT_EQ(midnight.weekDays(), QList<int>{0});
    EXPECT_EQ(ModelAlarm::fromJson(jsonObject(R"({"alarmID":1,"alarmState":0,"alarmTime":"1:00 PM","weekDays":"[]"})")).alarmState(),
              AlarmState::DISABLED);
}

TEST(ModelAlarm, MalformedObjectsFail)
{
    // The time and the week days are required, and the week days must be a string holding an array
    // of whole numbers. The last two rows are about range: 3000000000 is above the int maximum of
    // 2147483647, and 4294967297 would turn into 1 if it were cut to 32 bits.
    for (const char *bad : {
             R"({"weekDays":"[1]"})",
             R"({"alarmTime":700,"weekDays":"[1]"})",
             R"({"alarmTime":"7:05","weekDays":"[1]"})",
             R"({"alarmTime":"7:05 AM"})",
             R"({"alarmTime":"7:05 AM","weekDays":[1,3,5]})",
             R"({"alarmTime":"7:05 AM","weekDays":"1,3,5"})",
             R"({"alarmTime":"7:05 AM","weekDays":"{}"})",
             R"({"alarmTime":"7:05 AM","weekDays":"[1,\"3\"]"})",
             R"({"alarmTime":"7:05 AM","weekDays":"[1.5]"})",
             R"({"alarmTime":"7:05 AM","weekDays":"[null]"})",
             R"({"alarmTime":"7:05 AM","weekDays":"[1]","alarmState":3})",
             R"({"alarmTime":"7:05 AM","weekDays":"[1]","alarmState":-1})",
             R"({"alarmTime":"7:05 AM","weekDays":"[1]","ch":"1"})",
             R"({"alarmTime":"7:05 AM","weekDays":"[1]","alarmID":"4"})",
             R"({"alarmTime":"7:05 AM","weekDays":"[1]","alarmID":3000000000})",
             R"({"alarmTime":"7:05 AM","weekDays":"[4294967297]"})",
         }) {
        EXPECT_THROW(ModelAlarm::fromJson(jsonObject(bad)), JsonTypeError) << bad;
    }
}

TEST(ModelAlarm, IdentifiersAreTheFirstFreeOnesOfTheKnownList)
{
    const QList<ModelAlarm> stored{ModelAlarm(QTime(6, 0), 0, {1}, 0), ModelAlarm(QTime(7, 0), 1, {2}, 2)};
    // With 0 and 2 stored, the first alarm fills the gap at 1 and the second keeps its own 3. The
    // third finds 0 to 3 taken and gets 4, and the fourth gets 5, so identifiers given within the
    // batch count as taken too.
    const QList<ModelAlarm> batch{ModelAlarm(QTime(8, 0), 2, {3}), ModelAlarm(QTime(9, 0), 0, {4}, 3),
                                  ModelAlarm(QTime(10, 0), 1, {5}), ModelAlarm(QTime(11, 0), 1, {6})};
    QList<int> ids;
    for (const ModelAlarm &alarm : ModelAlarm::withAlarmIds(batch, stored))
        ids.append(*alarm.alarmId());
    EXPECT_EQ(ids, (QList<int>{1, 3, 4, 5}));
    EXPECT_EQ(ModelAlarm::firstFreeAlarmId({}), 0);

    // An alarm read without an identifier keeps the one it is given.
    const ModelAlarm read = ModelAlarm::fromJson(jsonObject(R"({"alarmTime":"7:05 AM","weekDays":"[1]"})"));
    EXPECT_FALSE(read.alarmId());
    const ModelAlarm given = ModelAlarm::withAlarmIds({read}, stored).first();
    EXPECT_EQ(given.alarmId(), 1);
    EXPECT_EQ(ModelAlarm::fromJson(given.toJson()), given);
}

TEST(ModelStopper, StopTimeOnlyWhenSet)
{
    // A missing and a null stop time both mean none, and the key is then left out of the text, not
    // written as null.
    const ModelStopper off = ModelStopper::fromJson(jsonObject(R"({"enabled":true})"));
    EXPECT_FALSE(off.stopTime);
    EXPECT_TRUE(off.enabled);
    EXPECT_EQ(off.toJsonText(), QStringLiteral(R"({"enabled":true})"));
    EXPECT_FALSE(ModelStopper::fromJson(jsonObject(R"({"stopTime":null,"enabled":false})")).stopTime);

    const ModelStopper late{QTime(23, 30), false};
    EXPECT_EQ(late.toJsonText(), QStringLiteral(R"({"stopTime":"11:30 PM","enabled":false})"));
    EXPECT_EQ(ModelStopper::fromJson(late.toJson()), late);

    // Unlike the stop time, the enabled flag has no default: missing or null, it fails the read.
    for (const char *bad : {R"({})", R"({"stopTime":"11:30 PM"})", R"({"enabled":"true"})", R"({"enabled":null})",
                            R"({"stopTime":"23:30","enabled":true})", R"({"stopTime":1130,"enabled":true})"}) {
        EXPECT_THROW(ModelStopper::fromJson(jsonObject(bad)), JsonTypeError) << bad;
    }
}

} // namespace
