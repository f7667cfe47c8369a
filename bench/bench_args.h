#pragma once

#include <QString>
#include <QStringList>

// The value after name among a benchmark's arguments, or fallback.
inline QString benchOption(const QStringList &args, const QString &name, const QString &fallback)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : fallback;
}

// A benchmark's own arguments and, after "--", the options it passes on to the stand-in.
struct BenchArguments
{
    QStringList own;
    QStringList standin;
};

inline BenchArguments splitBenchArguments(const QStringList &args)
{
    const qsizetype dashes = args.indexOf(QStringLiteral("--"));
    if (dashes < 0)
        return {args, {}};
    return {args.mid(0, dashes), args.mid(dashes + 1)};
}
