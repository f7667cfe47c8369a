#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// Date and time texts. A date-time is formatted in its own time zone, without conversion:
// callers pass the time they want shown. Texts always use the Korean locale, whatever the
// machine's locale is.
class DateTimeExtension
{
public:
    DateTimeExtension() = delete;

    static const QLocale &locale();

    // "HH:mm:ss": 00 to 23 hours.
    static QString timeString(const QDateTime &dateTime);
    // The Korean hour-and-minute form: day period, 12-hour clock hour, minutes ("오후 2:07",
    // "오전 12:05").
    static QString jm(const QDateTime &dateTime);
    // "yyyy-MM-dd".
    static QString roziziDate(const QDateTime &dateTime);
};
