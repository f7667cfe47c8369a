#pragma once

#include <QString>

// The date-times of the boards' entries ("modDate", "regDate": a date and a time of day
// separated by one blank), as the lists show them. A part that cannot be read is shown as
// the server wrote the whole text.
class BoardDate
{
public:
    BoardDate() = delete;

    // The date part read as "yyyy-MM-dd", shown "yyyy-MM-dd".
    static QString date(const QString &dateTime);
    // The time part read on the 24-hour clock ("HH:mm:ss"), shown as day period and 12-hour
    // clock ("오후 3:20").
    static QString time(const QString &dateTime);
    // The date and the time as date() and time() show them, one blank between; a text
    // either part of which cannot be read (a date alone, say) shown once as it came.
    static QString dateAndTime(const QString &dateTime);
};
