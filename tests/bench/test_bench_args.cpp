/*
 * Tests the benchmarks' command line parser at two levels. The first two tests build a
 * BenchCommandLine in the test process, hand it argument lists and check the verdict, the error
 * and the values read back. The last one starts the benchmark programs themselves and judges them
 * by exit code and by what they print on each output channel, so it needs them built in
 * DOD_BENCH_DIR.
 */
#include "bench/bench_args.h"
#include "testkit/wait.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using Verdict = BenchCommandLine::Verdict;

BenchCommandLine sample()
{
    // The closing true lets "--" and whatever follows it through; a command line built without it
    // refuses them.
    return BenchCommandLine(QStringLiteral("bench_sample"), {BenchCommandLine::numeric(QStringLiteral("--seconds")), BenchCommandLine::flag(QStringLiteral("--first-start")), BenchCommandLine::text(QStringLiteral("--app"), QStringLiteral("APPLICATION")), BenchCommandLine::text(QStringLiteral("--media"), QStringLiteral("OPTION")).repeated(), BenchCommandLine::text(QStringLiteral("--child"), QStringLiteral("SIDE")).forChildren()},
                            true);
}

QStringList command(const QStringList &args)
{
    // The program's path comes first, as in argv. The parser passes over it: a bare word such as
    // "seconds" in a later place is refused.
    return QStringList{QStringLiteral("/path/to/bench_sample")} + args;
}

} // namespace

TEST(BenchArguments, RefusesWhatItDoesNotKnowAndAsksForHelpBeforeAnythingElse)
{
    const struct
    {
        QStringList args;
        Verdict verdict;
    } cases[] = {
        {{}, Verdict::run},
        {{"--seconds", "5", "--first-start", "--app", "/opt/app"}, Verdict::run},
        {{"--help"}, Verdict::help},
        {{"-h"}, Verdict::help},
        // Help wins over what else is there, even a refused option after it.
        {{"--seconds", "5", "--help", "--bogus"}, Verdict::help},
        {{"--bogus"}, Verdict::refused},
        {{"--seconds"}, Verdict::refused},        // no value
        {{"--seconds", "ten"}, Verdict::refused}, // not a number
        {{"--seconds", "-3"}, Verdict::refused},  // not at least 0
        {{"--seconds", "1", "--seconds", "2"}, Verdict::refused},
        {{"--first-start", "yes"}, Verdict::refused}, // a switch takes no value
        {{"seconds"}, Verdict::refused},
        // What follows "--" goes to the stand-in unread.
        {{"--seconds", "5", "--", "--bogus", "--help"}, Verdict::run},
        // Options the benchmark passes to its own children are taken, though not shown.
        {{"--child", "bare", "--media", "a", "--media", "b"}, Verdict::run},
    };
    for (const auto &c : cases) {
        // A fresh parser for each case, so no value or error of an earlier case can reach the
        // next; "--seconds" given twice must be refused within one parse.
        BenchCommandLine line = sample();
        EXPECT_EQ(line.parse(command(c.args)), c.verdict) << c.args.join(QLatin1Char(' ')).toStdString();
        // The error is filled exactly when the verdict is refused: both run and help must leave it
        // empty.
        EXPECT_EQ(line.error().isEmpty(), c.verdict != Verdict::refused) << c.args.join(QLatin1Char(' ')).toStdString();
    }
    BenchCommandLine withoutPassing(QStringLiteral("bench_x"), {BenchCommandLine::numeric(QStringLiteral("--runs"))});
    // "--runs 2" is valid on its own, so the refusal comes from "--" and what follows it.
    EXPECT_EQ(withoutPassing.parse(command({"--runs", "2", "--", "--port"})), Verdict::refused);
}

TEST(BenchArguments, ReadsTheValuesGivenAndShowsOnlyTheListenersOptionsInItsUsage)
{
    BenchCommandLine line = sample();
    ASSERT_EQ(line.parse(command({"--seconds", "0", "--media", "a", "--app", "x", "--media", "b", "--", "--faults", "media=slow"})),
              Verdict::run);
    // The fallback 60 differs from the given 0, so a parser that took 0 for "not given" would fail
    // here.
    EXPECT_EQ(line.number(QStringLiteral("--seconds"), 60), 0);
    EXPECT_TRUE(line.isSet(QStringLiteral("--seconds")));
    EXPECT_FALSE(line.isSet(QStringLiteral("--first-start")));
    EXPECT_EQ(line.value(QStringLiteral("--app")), QStringLiteral("x"));
    EXPECT_EQ(line.value(QStringLiteral("--child"), QStringLiteral("none")), QStringLiteral("none"));
    // Both values are kept in the order given, although "--app" stands between them.
    EXPECT_EQ(line.values(QStringLiteral("--media")), QStringList({"a", "b"}));
    EXPECT_EQ(line.passedOn(), QStringList({"--faults", "media=slow"}));
    // Compared whole: options appear in the order sample() declares them, a repeated one ends in
    // "...", and "--child" is absent.
    EXPECT_EQ(line.usage(), QStringLiteral("usage: bench_sample [--seconds N] [--first-start] [--app APPLICATION] [--media OPTION]... "
                                           "[-- STANDIN_OPTIONS...]"));
}

// Every benchmark answers --help with its usage and refuses an unknown option, at once and
// before it starts a stand-in, an application or a run: a soak asked for its usage used to
// start a run of an hour.
TEST(BenchArguments, EveryBenchmarkAnswersHelpAndRefusesAnUnknownOptionWithoutStarting)
{
    // A benchmark is covered only when its name is in this list.
    for (const char *name : {"bench_playback", "bench_recording", "bench_startup", "bench_screen_cpu", "bench_screen_stall", "bench_soak"}) {
        const QString program = QDir(QStringLiteral(DOD_BENCH_DIR)).filePath(QString::fromLatin1(name));
        const QString usage = QStringLiteral("usage: ") + QString::fromLatin1(name);
        const struct
        {
            QStringList args;
            int exitCode;
        } cases[] = {{{"--help"}, 0}, {{"--no-such-option"}, 2}, {{"--help", "--no-such-option"}, 0}};
        for (const auto &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(program, c.args.join(QLatin1Char(' '))).toStdString());
            QProcess process;
            process.start(program, c.args);
            // Also false when the program cannot be started. The assertion ends the whole test, so
            // the remaining programs are not tried, and the QProcess destructor kills one still
            // running.
            ASSERT_TRUE(process.waitForFinished(testing_support::scaledLimitMs(20000)));
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process.exitCode(), c.exitCode);
            const QString out = QString::fromUtf8(process.readAllStandardOutput());
            const QString err = QString::fromUtf8(process.readAllStandardError());
            if (c.exitCode == 0) {
                // The usage alone: nothing was started, nothing else printed.
                EXPECT_TRUE(out.startsWith(usage)) << out.toStdString();
                EXPECT_EQ(out.count(QLatin1Char('\n')), 1) << out.toStdString();
                EXPECT_TRUE(err.isEmpty()) << err.toStdString();
            } else {
                EXPECT_TRUE(out.isEmpty()) << out.toStdString();
                EXPECT_TRUE(err.contains(QStringLiteral("unknown option \"--no-such-option\""))) << err.toStdString();
                EXPECT_TRUE(err.contains(usage)) << err.toStdString();
            }
        }
    }
}
