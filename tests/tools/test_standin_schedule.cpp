/*
 * Checks how a channel's day schedule is turned into the schedule of a given date: unchanged from
 * today on, changed at its end for past days, and empty for one channel on one day. The date and
 * today are both passed in, so the result does not depend on the real clock.
 */
#include "tools/standin/standin_schedule.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Both programmes have a home (UseHome 1), so a 0 in the result can only come from the special put
// in for a past day.
QJsonArray day()
{
    return QJsonArray{QJsonObject{{QStringLiteral("PID"), 2001}, {QStringLiteral("UseHome"), 1}, {QStringLiteral("Music"), 1}},
                      QJsonObject{{QStringLiteral("PID"), 2002}, {QStringLiteral("UseHome"), 1}, {QStringLiteral("Music"), 1}}};
}

TEST(StandinSchedule, PastDaysDifferAndOneChannelIsEmptyOnOneDay)
{
    const QDate today(2026, 12, 15);
    struct Case
    {
        int ch;
        QDate date;
        int size;
        int lastPid;
    };
    const Case cases[] = {
        {1, today, 2, 2002},                                              // today: the day schedule
        {1, today.addDays(3), 2, 2002},                                   // later days too
        {1, today.addDays(-1), 2, standin_schedule::kPastSpecialPid + 1}, // a past day ends with its special
        {2, today.addDays(-2), 0, 0},                                     // channel 2, the day before yesterday
        {0, today.addDays(-2), 2, standin_schedule::kPastSpecialPid},
    };
    for (const Case &c : cases) {
        const QJsonArray shown = standin_schedule::dayOf(day(), c.ch, c.date, today);
        const std::string label = std::to_string(c.ch) + " " + c.date.toString(Qt::ISODate).toStdString();
        ASSERT_EQ(shown.size(), c.size) << label;
        if (c.size == 0)
            continue;
        const QJsonObject last = shown.last().toObject();
        EXPECT_EQ(last.value(QStringLiteral("PID")).toInt(), c.lastPid) << label;
        // Anything but the day's own last programme, 2002, is a special. It has no home and takes
        // the last place, so the size stays 2 and 2001 stays first.
        const bool special = c.lastPid != 2002;
        EXPECT_EQ(last.value(QStringLiteral("UseHome")).toInt(), special ? 0 : 1) << label;
        EXPECT_EQ(shown.first().toObject().value(QStringLiteral("PID")).toInt(), 2001) << label;
    }
}

} // namespace
