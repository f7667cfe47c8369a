/*
 * Reads a benchmark's command line against a fixed list of options and answers questions about
 * what was given. parse() has to run first: it fills the list of name and value pairs that
 * isSet(), value(), number() and values() search, or sets the error text. readBenchArguments()
 * wraps it for a main function, printing the usage or the refusal and turning the verdict into an
 * exit code.
 */
#include "bench/bench_args.h"

#include <QTextStream>

#include <algorithm>
#include <utility>

BenchCommandLine::BenchCommandLine(QString program, QList<Option> options, bool passesOn)
    : m_program(std::move(program))
    , m_options(std::move(options))
    , m_passesOn(passesOn)
{
}

// The pointer leads into m_options, which parse() leaves unchanged, so it stays good through the
// loop.
const BenchCommandLine::Option *BenchCommandLine::find(const QString &name) const
{
    const auto it = std::find_if(m_options.cbegin(), m_options.cend(), [&](const Option &option) { return option.name == name; });
    return it == m_options.cend() ? nullptr : &*it;
}

BenchCommandLine::Verdict BenchCommandLine::parse(const QStringList &args)
{
    // Clearing first lets one object parse again. After help or a refusal, m_given still holds the
    // options read up to that point.
    m_error.clear();
    m_given.clear();
    m_passedOn.clear();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // Arguments are judged from left to right: help after a mistake is not reached, and the
        // mistake is reported.
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h"))
            return Verdict::help;
        // Everything after "--" is kept unread, even "--help". Without m_passesOn, "--" is looked
        // up like an option name.
        if (arg == QLatin1String("--") && m_passesOn) {
            m_passedOn = args.mid(i + 1);
            break;
        }
        const Option *option = find(arg);
        if (!option) {
            m_error = QStringLiteral("unknown option \"%1\"").arg(arg);
            return Verdict::refused;
        }
        if (!option->repeatable && isSet(arg)) {
            m_error = QStringLiteral("%1 given twice").arg(arg);
            return Verdict::refused;
        }
        QString value;
        if (!option->value.isEmpty()) {
            if (i + 1 >= args.size()) {
                m_error = QStringLiteral("%1 needs its %2").arg(arg, option->value);
                return Verdict::refused;
            }
            // The next argument is taken whatever it looks like: "--app --steps" gives "--app" the
            // value "--steps".
            value = args.at(++i);
            bool isNumber = false;
            // toInt() must run before isNumber is tested, as it sets it. "-1" fails the first
            // test; "ten" and "3000000000", too large for an int, yield 0 with isNumber false and
            // fail the second.
            if (option->number && (value.toInt(&isNumber) < 0 || !isNumber)) {
                m_error = QStringLiteral("%1 takes a whole number of at least 0, not \"%2\"").arg(arg, value);
                return Verdict::refused;
            }
        }
        m_given.append({arg, value});
    }
    return Verdict::run;
}

QString BenchCommandLine::usage() const
{
    QString text = QStringLiteral("usage: ") + m_program;
    for (const Option &option : m_options) {
        if (option.internal)
            continue;
        text += QStringLiteral(" [") + option.name + (option.value.isEmpty() ? QString() : QLatin1Char(' ') + option.value)
                + QLatin1Char(']') + (option.repeatable ? QStringLiteral("...") : QString());
    }
    if (m_passesOn)
        text += QStringLiteral(" [-- STANDIN_OPTIONS...]");
    return text;
}

bool BenchCommandLine::isSet(const QString &name) const
{
    return std::any_of(m_given.cbegin(), m_given.cend(), [&](const auto &given) { return given.first == name; });
}

QString BenchCommandLine::value(const QString &name, const QString &fallback) const
{
    // Searching from the end makes the last value win: after "--app a --app b" this gives "b". A
    // switch that was given yields an empty string, not the fallback.
    for (auto it = m_given.crbegin(); it != m_given.crend(); ++it) {
        if (it->first == name)
            return it->second;
    }
    return fallback;
}

int BenchCommandLine::number(const QString &name, int fallback) const
{
    // For an option made with numeric(), parse() has already checked the text, so toInt()
    // succeeds. Other text yields 0, not the fallback.
    return isSet(name) ? value(name).toInt() : fallback;
}

QStringList BenchCommandLine::values(const QString &name) const
{
    QStringList found;
    for (const auto &[given, value] : m_given) {
        if (given == name)
            found.append(value);
    }
    return found;
}

std::optional<int> readBenchArguments(BenchCommandLine &line, const QStringList &args)
{
    switch (line.parse(args)) {
    case BenchCommandLine::Verdict::run:
        return std::nullopt;
    case BenchCommandLine::Verdict::help:
        QTextStream(stdout) << line.usage() << Qt::endl;
        return 0;
    // Leaves the switch for the error output below.
    case BenchCommandLine::Verdict::refused:
        break;
    }
    QTextStream(stderr) << line.program() << ": " << line.error() << '\n'
                        << line.usage() << Qt::endl;
    return 2;
}
