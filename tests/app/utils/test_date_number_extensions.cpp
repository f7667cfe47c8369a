/*
 * Checks the conversion of times packed into decimal digits, and the Korean texts made from a date
 * and time. Tables pair inputs with expected results, with most weight on the edges: midnight,
 * noon, negative numbers and too many digits.
 */
#include "app/utils/date_time_extension.h"
#include "app/utils/int_extension.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace std::chrono;

namespace {

TEST(IntExtension, RoziziTimeSplitsHoursAndMinutes)
{
    // The last two digits are minutes and the rest hours, without a limit at 60 or 24: 75 is 75
    // minutes, 100 is one hour. For negative numbers the hours are cut towards zero while the
    // minutes stay positive, so -130 gives -1 h and 70 min.
    const std::pair<qint64, minutes> cases[] = {
        {930, 9h + 30min},
        {0, 0min},
        {2400, 24h},
        {2359, 23h + 59min},
        {75, 75min},
        {100, 1h},
        {-130, -1h + 70min},
        {-30, 70min},
        // The largest int moved to the next day.
        {2147483646LL + 2400, hours(21474860) + 46min},
    };
    for (const auto &[n, expected] : cases) {
        EXPECT_EQ(IntExtension::roziziTime(n), expected) << n;
    }
}

TEST(IntExtension, RoziziFormattedTime)
{
    // Read from the right as seconds, minutes and hours; the hours are left out when there are
    // none. Of seven digits the first six count, so 1234567 gives 12:34:56.
    const std::pair<int, const char *> cases[] = {
        {13045, "01:30:45"},
        {4530, "45:30"},
        {5, "00:05"},
        {0, "00:00"},
        {123456, "12:34:56"},
        {1234567, "12:34:56"},
        {995959, "99:59:59"},
        {10000, "01:00:00"},
    };
    for (const auto &[n, expected] : cases) {
        EXPECT_EQ(IntExtension::roziziFormattedTime(n), QString::fromLatin1(expected)) << n;
    }
}

TEST(DateTimeExtension, KoreanTextsInTheDateTimesOwnZone)
{
    const QTimeZone korea(9 * 3600);
    struct Case
    {
        QDateTime at;
        const char *time;
        // On the twelve-hour clock hour 0 is shown as 12 in the morning and hour 12 as 12 in the
        // afternoon.
        const char *jm;
        const char *date;
    };
    const Case cases[] = {
        {QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), korea), "14:07:09", "오후 2:07", "2024-03-05"},
        {QDateTime(QDate(2024, 3, 5), QTime(0, 0, 0), korea), "00:00:00", "오전 12:00", "2024-03-05"},
        {QDateTime(QDate(2024, 3, 5), QTime(0, 5, 0), korea), "00:05:00", "오전 12:05", "2024-03-05"},
        {QDateTime(QDate(2024, 3, 5), QTime(11, 59, 59), korea), "11:59:59", "오전 11:59", "2024-03-05"},
        {QDateTime(QDate(2024, 3, 5), QTime(12, 0, 0), korea), "12:00:00", "오후 12:00", "2024-03-05"},
        {QDateTime(QDate(2024, 3, 5), QTime(12, 5, 0), korea), "12:05:00", "오후 12:05", "2024-03-05"},
        {QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59), korea), "23:59:59", "오후 11:59", "2024-12-31"},
        // The same instant as the first row, given in UTC: shown as UTC, not converted.
        {QDateTime(QDate(2024, 3, 5), QTime(5, 7, 9), QTimeZone::utc()), "05:07:09", "오전 5:07", "2024-03-05"},
        {QDateTime(QDate(2024, 3, 5), QTime(20, 0), QTimeZone(-5 * 3600)), "20:00:00", "오후 8:00", "2024-03-05"},
    };

    // Keeps the default locale, which is shared by the whole process, so that it can be put back
    // for later tests.
    const QLocale machine;
    // The texts must stay Korean whatever the default locale is, so each row runs under two
    // others.
    for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.at.toString(Qt::ISODate).toStdString());
            EXPECT_EQ(DateTimeExtension::timeString(c.at), QString::fromUtf8(c.time));
            EXPECT_EQ(DateTimeExtension::jm(c.at), QString::fromUtf8(c.jm));
            EXPECT_EQ(DateTimeExtension::roziziDate(c.at), QString::fromUtf8(c.date));
        }
    }
    QLocale::setDefault(machine);
}

} // namespace
