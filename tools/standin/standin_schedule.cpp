/*
 * Derives a date's schedule from the one given, on copies, so the caller's array stays unchanged.
 */
#include "tools/standin/standin_schedule.h"

#include <QJsonObject>

namespace standin_schedule {

QJsonArray dayOf(const QJsonArray &daySchedule, int ch, const QDate &date, const QDate &koreaToday)
{
    // An unreadable date gets the plain schedule. The empty check also keeps last() below from
    // running on an empty array.
    if (!date.isValid() || date >= koreaToday || daySchedule.isEmpty())
        return daySchedule;
    if (ch == kEmptyChannel && date == koreaToday.addDays(-kEmptyDaysAgo))
        return {};
    QJsonArray day = daySchedule;
    QJsonObject special = day.last().toObject();
    // Fields not set here, whatever the last programme has, carry over. Channel 1 gives 2991.
    special.insert(QStringLiteral("PID"), kPastSpecialPid + ch);
    special.insert(QStringLiteral("PName"), QStringLiteral("%1 특집 방송").arg(date.toString(QStringLiteral("M월 d일"))));
    special.insert(QStringLiteral("UseHome"), 0);
    special.insert(QStringLiteral("Music"), 0);
    special.insert(QStringLiteral("Img_Thumb"), QString());
    day.replace(day.size() - 1, special);
    return day;
}

} // namespace standin_schedule
