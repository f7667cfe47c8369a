/*
 * Formats date-times by passing each pattern to one shared Korean QLocale, so the day period comes
 * out in Korean on any machine.
 */
#include "app/utils/date_time_extension.h"

namespace {

// The Korean locale's hour-and-minute skeleton: day period first, 12-hour clock.
const QString kJmFormat = QStringLiteral("AP h:mm");

} // namespace

const QLocale &DateTimeExtension::locale()
{
    // Built once on the first call; the returned reference stays valid until the program's static
    // objects are destroyed.
    static const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    return korean;
}

QString DateTimeExtension::timeString(const QDateTime &dateTime)
{
    return locale().toString(dateTime, QStringLiteral("HH:mm:ss"));
}

QString DateTimeExtension::jm(const QDateTime &dateTime)
{
    return locale().toString(dateTime, kJmFormat);
}

QString DateTimeExtension::roziziDate(const QDateTime &dateTime)
{
    return locale().toString(dateTime, QStringLiteral("yyyy-MM-dd"));
}
