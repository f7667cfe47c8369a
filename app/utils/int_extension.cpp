#include "app/utils/int_extension.h"

std::chrono::minutes IntExtension::roziziTime(qint64 n)
{
    const qint64 hours = n / 100; // C++ division already rounds toward zero
    qint64 minutes = n % 100;     // but its remainder keeps the sign of n
    if (minutes < 0)
        minutes += 100;
    return std::chrono::minutes(hours * 60 + minutes);
}

QString IntExtension::roziziFormattedTime(int n)
{
    const QString digits = QString::number(n).rightJustified(6, QLatin1Char('0'));
    const QString hh = digits.mid(0, 2);
    const QString mm = digits.mid(2, 2);
    const QString ss = digits.mid(4, 2);
    if (hh == QLatin1String("00"))
        return mm + QLatin1Char(':') + ss;
    return hh + QLatin1Char(':') + mm + QLatin1Char(':') + ss;
}
