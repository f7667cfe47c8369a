/*
 * Splits a date-time text at its first blank, parses the wanted half strictly and passes it on for
 * formatting. Text that does not parse comes back unchanged, which dateAndTime() uses as its sign
 * of failure.
 */
#include "app/controllers/board_date.h"

#include "app/utils/date_time_extension.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

QString BoardDate::date(const QString &dateTime)
{
    const QDate day = QDate::fromString(dateTime.section(QLatin1Char(' '), 0, 0), QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return dateTime;
    return DateTimeExtension::roziziDate(QDateTime(day, QTime(0, 0)));
}

QString BoardDate::time(const QString &dateTime)
{
    const int blank = int(dateTime.indexOf(QLatin1Char(' ')));
    if (blank < 0)
        return dateTime;
    const QTime clock = QTime::fromString(dateTime.mid(blank + 1), QStringLiteral("HH:mm:ss"));
    if (!clock.isValid())
        return dateTime;
    // The day is a filler to carry the clock; only the time comes from the text.
    return DateTimeExtension::jm(QDateTime(QDate(2000, 1, 1), clock));
}

QString BoardDate::dateAndTime(const QString &dateTime)
{
    const QString day = date(dateTime);
    const QString clock = time(dateTime);
    // "2024-01-05" has no blank, so time() hands it back whole and the date is not shown twice.
    if (day == dateTime || clock == dateTime)
        return dateTime;
    return day + QLatin1Char(' ') + clock;
}
