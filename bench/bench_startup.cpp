// Start-up benchmark: the application started offscreen (dummy audio) against the stand-in,
// timed from the start of its process to the marks of a normal start: the end of the
// start-up checks, the end of the intro advertisements, the main page, the live playlist's
// first request and the first live segment's request (the first audio on its way). A fresh
// stand-in and home every run.
//
//   bench_startup [--runs N] [-- STANDIN_OPTIONS...]
//
// Options after "--" go to the stand-in (say "--server-state 3" to time the start into safe
// mode). Prints each run with the machine's load and then the median of every mark, in ms on
// the monotonic clock (-1: never seen).
#include "bench/bench_args.h"
#include "bench/bench_clock.h"
#include "testkit/app_process.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <optional>

namespace {

// How long marks logged after the first live segment's request are waited for.
constexpr int kLateMarksMs = 5000;

struct Mark
{
    const char *name;
    bool fromStandin;
    QByteArray text;
};

const QList<Mark> &marks()
{
    static const QList<Mark> list{
        {"checks done", false, "MainCheckSequence.end"},
        {"ads over", false, "AppRunningState.init -> AppRunningState.normal"},
        {"main page", false, "main page shown"},
        {"playlist", true, "[standin media] GET /vav939/_definst_/vav939.stream/playlist.m3u8"},
        {"first segment", true, "[standin media] GET /vav939/_definst_/vav939.stream/media_"},
    };
    return list;
}

qint64 median(QList<qint64> values)
{
    values.removeAll(-1);
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    BenchCommandLine line(QStringLiteral("bench_startup"), {BenchCommandLine::numeric(QStringLiteral("--runs"))}, true);
    if (const std::optional<int> exitCode = readBenchArguments(line, app.arguments()))
        return *exitCode;
    const int runs = std::max(1, line.number(QStringLiteral("--runs"), 5));
    const QStringList &standinOptions = line.passedOn();

    QList<QList<qint64>> measured(marks().size());
    for (int r = 0; r < runs; ++r) {
        apprun::AppRun run(QStringLiteral(DOD_APP_BINARY), QStringLiteral(DOD_STANDIN_BINARY));
        if (!run.startStandin(standinOptions)) {
            QTextStream(stderr) << "bench_startup: the stand-in did not start" << Qt::endl;
            return 1;
        }
        run.startApp();
        const QByteArray &last = marks().constLast().text;
        if (!testing_support::waitUntil([&] { return run.standin.output().contains(last) || !run.app.isRunning(); }, 120000)
            || !run.standin.output().contains(last)) {
            QTextStream(stderr) << "bench_startup: run " << r + 1 << " never requested the live stream\n"
                                << run.app.output() << Qt::endl;
            return 1;
        }
        // The main page logs its first frame a moment after the live stream was asked for;
        // a start into safe mode never shows it, so the wait for the rest is short.
        const auto allSeen = [&] {
            return std::all_of(marks().cbegin(), marks().cend(), [&](const Mark &mark) {
                return (mark.fromStandin ? run.standin : run.app).output().contains(mark.text);
            });
        };
        testing_support::waitUntil(allSeen, kLateMarksMs);
        out << "run " << r + 1 << " (" << MachineLoad::now().text() << "):";
        for (qsizetype m = 0; m < marks().size(); ++m) {
            const Mark &mark = marks().at(m);
            const qint64 at = (mark.fromStandin ? run.standin : run.app).firstSeenAt(mark.text);
            const qint64 ms = at < 0 ? -1 : at - run.app.startedAt();
            measured[m].append(ms);
            out << "  " << mark.name << ' ' << ms;
        }
        out << Qt::endl;
    }
    out << "median of " << runs << " runs (ms from the process start):" << Qt::endl;
    for (qsizetype m = 0; m < marks().size(); ++m)
        out << "  " << marks().at(m).name << ": " << median(measured.at(m)) << Qt::endl;
    return 0;
}
