#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A benchmark's command line: the options it knows, each a switch or followed by a value, and,
// for a benchmark that starts the stand-in, what follows "--", which goes on to the stand-in.
// "--help" asks for the usage; an option it does not know, one without its value and a number
// that is none are refused with the usage, so that a mistyped option never starts a long run.
class BenchCommandLine
{
public:
    struct Option
    {
        QString name;  // "--seconds"
        QString value; // what follows it in the usage ("N", "APPLICATION"); empty for a switch
        // A number: a whole number of at least 0.
        bool number = false;
        bool repeatable = false;
        // Passed by the benchmark to its own child processes; left out of the usage.
        bool internal = false;

        // Given more than once, each value kept.
        Option repeated() const
        {
            Option option = *this;
            option.repeatable = true;
            return option;
        }
        Option forChildren() const
        {
            Option option = *this;
            option.internal = true;
            return option;
        }
    };
    // An option alone ("--steps"), one followed by a whole number ("--seconds N"), one
    // followed by a text ("--app APPLICATION").
    static Option flag(const QString &name) { return {name, {}, false, false, false}; }
    static Option numeric(const QString &name) { return {name, QStringLiteral("N"), true, false, false}; }
    static Option text(const QString &name, const QString &value) { return {name, value, false, false, false}; }
    enum class Verdict {
        run,
        help,
        refused
    };

    // program: the benchmark's name as the usage shows it; passesOn: whether "--" and what
    // follows it are taken (as STANDIN_OPTIONS).
    BenchCommandLine(QString program, QList<Option> options, bool passesOn = false);

    // Reads the arguments (the program's path first, as QCoreApplication::arguments() has them).
    Verdict parse(const QStringList &args);
    const QString &program() const { return m_program; }
    // Why the arguments were refused.
    const QString &error() const { return m_error; }
    // "usage: bench_x [--seconds N] [--first-start] [-- STANDIN_OPTIONS...]"
    QString usage() const;

    bool isSet(const QString &name) const;
    // The option's (last) value, or fallback when it was not given.
    QString value(const QString &name, const QString &fallback = {}) const;
    int number(const QString &name, int fallback) const;
    // Every value of a repeatable option, in order.
    QStringList values(const QString &name) const;
    // What followed "--".
    const QStringList &passedOn() const { return m_passedOn; }

private:
    const Option *find(const QString &name) const;

    QString m_program;
    QList<Option> m_options;
    bool m_passesOn;
    QString m_error;
    QList<std::pair<QString, QString>> m_given; // name and value ("" for a switch), in order
    QStringList m_passedOn;
};

// Reads a benchmark's arguments. Answers the exit code when the benchmark is to end at once:
// 0 after "--help" (the usage on standard output), 2 when they were refused (the reason and
// the usage on standard error); nothing when it is to run.
std::optional<int> readBenchArguments(BenchCommandLine &line, const QStringList &args);
