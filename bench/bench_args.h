#pragma once

#include <QString>
#include <QStringList>

// The value after name among a benchmark's arguments, or fallback.
inline QString benchOption(const QStringList &args, const QString &name, const QString &fallback)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : fallback;
}
