// Screen CPU benchmark: the whole application against the stand-in, offscreen with dummy
// audio, resting on the main screen once its intro and the intro advertisements are over and
// playing a live channel, beside a bare libVLC player on the same live stream. Both run at
// the same time for the same span; the CPU time (user + system) each process spends in it is
// compared: the application may spend at most 1 % of one core more than bare libVLC, the
// rest being what its screens cost while nothing but the radio moves. After the measured span
// the application's events are counted for a while (through the end-to-end test driver, which
// is loaded but idle while measured): the timer ticks, paints and update requests by receiver,
// the most frequent first, to tell where the time goes.
//
//   bench_screen_cpu [--seconds N] [--settle-ms N] [--count-seconds N] [--first-start] [--app APPLICATION]
//
// --app measures another build of the application (this build's by default), such as an
// optimised one.
// The listener has seen the first-use guide before (it is not over the screen) unless
// --first-start is given.
//
// Every span is timed on the monotonic clock and every figure divided by the time it really
// took, so that a busy machine, on which a rest comes back late, does not inflate them; the
// machine's load is printed beside them. Prints both CPU times, the difference as a share of
// one core, and "within budget" or "over budget" (the exit code is 1 over budget, 2 when a run
// failed or the arguments were refused), what of the application's time its interface thread
// took and how often it woke, then the counted events per second.
#include "bench/bench_args.h"
#include "bench/bench_clock.h"
#include "bench/bench_driver.h"
#include "platform/app_config.h"
#include "testkit/app_process.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QThread>

#include <unistd.h>
#include <vlc/vlc.h>

#include <algorithm>
#include <optional>

namespace {

constexpr double kBudgetShareOfOneCore = 0.01;
// The counted events shown: the most frequent ones.
constexpr int kCountersShown = 25;

// The user and system CPU time of a process so far, in ms; -1 when it is gone.
qint64 processCpuMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The command name may hold spaces: the fields are counted after its closing parenthesis.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const qint64 ticks = fields.at(11).toLongLong() + fields.at(12).toLongLong(); // utime, stime
    return ticks * 1000 / sysconf(_SC_CLK_TCK);
}

// What a process's main thread (the application's interface thread) has used so far: its
// time on a core in ns and how many times it was put on one, which is how often it woke.
struct MainThreadUse
{
    qint64 cpuNs = -1;
    qint64 runs = -1;
};

MainThreadUse mainThreadUse(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/task/%1/schedstat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> fields = stat.readAll().trimmed().split(' ');
    if (fields.size() < 3)
        return {};
    return {fields.at(0).toLongLong(), fields.at(2).toLongLong()};
}

// The bare side: libVLC alone on the stream until killed.
int runBare(const QString &url)
{
    const char *argv[] = {"--aout=adummy", "--no-video"};
    libvlc_instance_t *instance = libvlc_new(2, argv);
    libvlc_media_t *media = libvlc_media_new_location(instance, url.toUtf8().constData());
    libvlc_media_player_t *player = libvlc_media_player_new_from_media(media);
    libvlc_media_release(media);
    libvlc_media_player_play(player);
    std::printf("bare: playing\n");
    std::fflush(stdout);
    for (;;)
        QThread::sleep(3600);
}

// The first live playlist the application asked the stand-in for ("" while none).
QString requestedPlaylist(const QByteArray &standinOutput)
{
    static const QByteArray kMark = "[standin media] GET ";
    qsizetype at = 0;
    while ((at = standinOutput.indexOf(kMark, at)) >= 0) {
        at += kMark.size();
        const QByteArray path = standinOutput.mid(at, standinOutput.indexOf('\n', at) - at).trimmed().split(' ').value(0);
        if (path.endsWith("/playlist.m3u8"))
            return QString::fromUtf8(path);
    }
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchCommandLine line(QStringLiteral("bench_screen_cpu"),
                          {BenchCommandLine::numeric(QStringLiteral("--seconds")),
                           BenchCommandLine::numeric(QStringLiteral("--settle-ms")),
                           BenchCommandLine::numeric(QStringLiteral("--count-seconds")),
                           BenchCommandLine::flag(QStringLiteral("--first-start")),
                           BenchCommandLine::text(QStringLiteral("--app"), QStringLiteral("APPLICATION")),
                           BenchCommandLine::text(QStringLiteral("--bare"), QStringLiteral("URL")).forChildren()});
    if (const std::optional<int> exitCode = readBenchArguments(line, app.arguments()))
        return *exitCode;
    if (line.isSet(QStringLiteral("--bare")))
        return runBare(line.value(QStringLiteral("--bare")));
    const int seconds = std::max(1, line.number(QStringLiteral("--seconds"), 60));
    // After the first live segment: the main screen's intro and first frames are over.
    const int settleMs = line.number(QStringLiteral("--settle-ms"), 5000);
    const int countSeconds = std::max(1, line.number(QStringLiteral("--count-seconds"), 10));
    const bool firstStart = line.isSet(QStringLiteral("--first-start"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    apprun::AppRun run(line.value(QStringLiteral("--app"), QStringLiteral(DOD_APP_BINARY)), QStringLiteral(DOD_STANDIN_BINARY));
    if (!run.startStandin()) {
        err << "bench_screen_cpu: the stand-in did not start" << Qt::endl;
        return 2;
    }
    BenchDriver driver(run);
    QString error;
    if ((!firstStart && !driver.markGuideSeen(&error)) || !driver.startApp(&error)) {
        err << "bench_screen_cpu: " << error << Qt::endl;
        return 2;
    }
    const auto segmentRequested = [&] { return run.standin.output().contains(".stream/media_"); };
    if (!waitGently([&] { return segmentRequested() || !run.app.isRunning(); }, 120000, 100) || !segmentRequested()) {
        err << "bench_screen_cpu: the application never played live\n"
            << run.app.output() << Qt::endl;
        return 2;
    }
    const QString playlist = requestedPlaylist(run.standin.output());
    const QString url = platform::AppConfig::join(platform::AppConfig::loadFile(run.configPath()).streamHost, playlist).toString();

    apprun::ObservedProcess bare;
    bare.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--bare"), url}, apprun::headlessEnvironment());
    if (!waitGently([&] { return bare.output().contains("bare: playing") || !bare.isRunning(); }, 20000, 100) || !bare.isRunning()) {
        err << "bench_screen_cpu: the bare player did not start\n"
            << bare.output() << Qt::endl;
        return 2;
    }
    restFor(settleMs);

    // The window runs from the first readings to the last ones, on the monotonic clock: a rest
    // that comes back late on a busy machine makes it longer, and the figures are per the
    // time it really took.
    const qint64 appPid = run.app.processId();
    const qint64 barePid = bare.processId();
    const qint64 appStart = processCpuMs(appPid);
    const qint64 bareStart = processCpuMs(barePid);
    const MainThreadUse interfaceStart = mainThreadUse(appPid);
    BenchWindow window;
    restFor(seconds * 1000LL);
    const MainThreadUse interfaceEnd = mainThreadUse(appPid);
    const qint64 appCpu = processCpuMs(appPid) - appStart;
    const qint64 bareCpu = processCpuMs(barePid) - bareStart;
    window.end();
    const qsizetype segments = run.standin.output().count(".stream/media_");
    if (appStart < 0 || bareStart < 0 || appCpu < 0 || bareCpu < 0 || !run.app.isRunning()) {
        err << "bench_screen_cpu: a process ended while measured\n"
            << run.app.output() << Qt::endl;
        return 2;
    }

    const double windowMs = std::max<qint64>(1, window.elapsedMs());
    const double extraShare = double(appCpu - bareCpu) / windowMs;
    const bool within = extraShare <= kBudgetShareOfOneCore;
    out << (firstStart ? "first start (the guide shown), " : "guide seen before, ");
    out << "stream " << playlist << ", measured " << window.text() << ", " << segments << " live segments requested in all" << Qt::endl;
    out << "application: " << appCpu << " ms CPU (" << QString::number(100.0 * appCpu / windowMs, 'f', 2) << " % of one core)" << Qt::endl;
    out << "bare libVLC:  " << bareCpu << " ms CPU (" << QString::number(100.0 * bareCpu / windowMs, 'f', 2) << " % of one core)"
        << Qt::endl;
    out << "difference: " << QString::number(100.0 * extraShare, 'f', 2) << " % of one core, budget "
        << QString::number(100.0 * kBudgetShareOfOneCore, 'f', 0) << " %: " << (within ? "within budget" : "over budget") << Qt::endl;
    if (interfaceStart.cpuNs >= 0 && interfaceEnd.cpuNs >= 0) {
        out << "of it the interface thread: " << QString::number((interfaceEnd.cpuNs - interfaceStart.cpuNs) / (windowMs * 1e4), 'f', 2)
            << " % of one core, woken " << QString::number(double(interfaceEnd.runs - interfaceStart.runs) * 1000.0 / windowMs, 'f', 1)
            << " times a second" << Qt::endl;
    }
    bare.stop();

    // Where the time goes: what the application's objects received while resting, from one
    // reply of the driver to the next.
    driver.ask(QStringLiteral("counters"));
    BenchWindow counting;
    restFor(countSeconds * 1000LL);
    const QStringList counted = driver.ask(QStringLiteral("counters")).split(QStringLiteral("\\n"), Qt::SkipEmptyParts);
    counting.end();
    const double countedSeconds = std::max(0.001, counting.elapsedSeconds());
    out << "events in " << counting.text() << " at rest (per second; timer ticks by receiver, paints and update requests by widget):"
        << Qt::endl;
    for (const QString &counter : counted.mid(0, kCountersShown)) {
        const QString kind = counter.section(QLatin1Char(' '), 0, 0);
        const double perSecond = counter.section(QLatin1Char(' '), 1, 1).toDouble() / countedSeconds;
        out << "  " << kind.leftJustified(7) << QString::number(perSecond, 'f', 1).rightJustified(7) << "  " << counter.section(QLatin1Char(' '), 2)
            << Qt::endl;
    }
    if (counted.size() > kCountersShown)
        out << "  (" << counted.size() - kCountersShown << " more receivers)" << Qt::endl;
    run.stop();
    return within ? 0 : 1;
}
