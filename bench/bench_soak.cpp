// Soak: the whole application offscreen against the stand-in for a long run, with the live
// data changing fast (the stand-in's live-data clock sped up: a new song every few seconds,
// the poll, the chat and the notices faster still), driven through its own widgets: a channel
// switch every few minutes, the chat opened and closed again, the podcast page visited and
// left for live, and one minute of recording. Every 30 s the process's resident memory, CPU
// time, open file descriptors and threads are written to a CSV file under the build tree.
//
//   bench_soak [--minutes N] [--sample-seconds N] [--cycle-seconds N] [--live-speed N]
//              [--app APPLICATION] [-- STANDIN_OPTIONS...]
//
// --app soaks another build of the application (this build's by default).
//
// At the end it prints the slope of each measure over the last three quarters of the run
// and the application's error lines, and fails (exit code 1) when the memory grows by 2 MB
// an hour or more over both the last three quarters and the last half, or the descriptors
// or threads keep growing; 2 when the run itself failed.
#include "bench/bench_args.h"
#include "tests/app/main/app_process.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QTextStream>
#include <QUuid>

#include <unistd.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace {

// Growth an hour that counts as unbounded.
constexpr double kMemoryBudgetKbPerHour = 2048;
constexpr double kFdsPerHour = 10;
constexpr double kThreadsPerHour = 5;

struct Sample
{
    double minutes = 0;
    qint64 rssKb = 0;
    qint64 cpuMs = 0;
    int fds = 0;
    int threads = 0;
    // From inside the process (the driver's "memory"): what the allocator has handed out and
    // holds free, and the live widgets and objects; -1 when unknown.
    qint64 heapKb = -1;
    qint64 heapFreeKb = -1;
    qint64 widgets = -1;
    qint64 objects = -1;
};

std::optional<Sample> sampleProcess(qint64 pid, double minutes)
{
    Sample s;
    s.minutes = minutes;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : status.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        if (fields.at(0) == "VmRSS:")
            s.rssKb = fields.at(1).toLongLong();
        else if (fields.at(0) == "Threads:")
            s.threads = fields.at(1).toInt();
    }
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    // The command name may hold spaces: the fields are counted after its closing parenthesis.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    s.cpuMs = (fields.at(11).toLongLong() + fields.at(12).toLongLong()) * 1000 / sysconf(_SC_CLK_TCK);
    s.fds = static_cast<int>(QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
    return s;
}

// The least-squares slope of value over the samples after the first `skipped` share of them
// (the first quarter unless told), per hour.
template<typename F>
double slopePerHour(const std::vector<Sample> &samples, F value, double skipped = 0.25)
{
    const std::size_t from = static_cast<std::size_t>(samples.size() * skipped);
    const std::size_t n = samples.size() - from;
    if (n < 2)
        return 0;
    double mx = 0;
    double my = 0;
    for (std::size_t i = from; i < samples.size(); ++i) {
        mx += samples[i].minutes;
        my += value(samples[i]);
    }
    mx /= n;
    my /= n;
    double sxy = 0;
    double sxx = 0;
    for (std::size_t i = from; i < samples.size(); ++i) {
        sxy += (samples[i].minutes - mx) * (value(samples[i]) - my);
        sxx += (samples[i].minutes - mx) * (samples[i].minutes - mx);
    }
    return sxx > 0 ? sxy / sxx * 60.0 : 0;
}

// The application's error and critical lines (by the log's own styles), Qt's warnings and
// libVLC's errors: what a healthy run should not print.
QStringList errorLines(const QByteArray &output)
{
    static const QByteArray kError = "\x1b[31m\x1b[43m";
    static const QByteArray kCritical = "\x1b[30m\x1b[101m";
    QStringList lines;
    for (const QByteArray &line : output.split('\n')) {
        if (line.contains(kError) || line.contains(kCritical) || line.contains(" error:") || line.startsWith("QObject::")
            || line.contains("ASSERT") || line.contains("AddressSanitizer"))
            lines.append(QString::fromUtf8(line)
                             .remove(QRegularExpression(QStringLiteral("\x1b\\[[0-9;]*m")))
                             .remove(QRegularExpression(QStringLiteral("^\\s*\\[\\d\\d:\\d\\d:\\d\\d\\.\\d+ ")))
                             .trimmed());
    }
    return lines;
}

class Soak
{
public:
    Soak(int sampleSeconds, QString csvPath, const QString &appBinary)
        : run(appBinary, QStringLiteral(DOD_STANDIN_BINARY))
        , m_sampleMs(sampleSeconds * 1000LL)
        , m_csv(std::move(csvPath))
    {
    }

    bool start(const QStringList &standinOptions)
    {
        QTextStream err(stderr);
        if (!run.startStandin(standinOptions)) {
            err << "bench_soak: the stand-in did not start\n" << run.standin.output() << Qt::endl;
            return false;
        }
        // The listener has seen the first-use guide before: nothing lies over the screen.
        const QString folder = QDir(run.home()).filePath(QStringLiteral(".local/share/VAV dod"));
        QDir().mkpath(folder);
        QFile preferences(QDir(folder).filePath(QStringLiteral("preferences.json")));
        if (!preferences.open(QIODevice::WriteOnly) || preferences.write(R"({"guide_shown": true})") < 0) {
            err << "bench_soak: cannot write the preferences in " << folder << Qt::endl;
            return false;
        }
        preferences.close();
        const QString name = QStringLiteral("dod-soak-") + QUuid::createUuid().toString(QUuid::Id128);
        if (!m_server.listen(name)) {
            err << "bench_soak: " << m_server.errorString() << Qt::endl;
            return false;
        }
        QProcessEnvironment driver;
        driver.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(DOD_E2E_PLUGIN_DIR));
        driver.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("dode2edriver:") + m_server.fullServerName());
        run.startApp(driver);
        testing_support::waitUntil(
            [&] {
                if (m_server.hasPendingConnections())
                    m_app.reset(m_server.nextPendingConnection());
                return m_app || !run.app.isRunning();
            },
            60000);
        if (!m_app) {
            err << "bench_soak: the driver did not connect\n" << run.app.output() << Qt::endl;
            return false;
        }
        const auto playing = [&] { return run.standin.output().contains(".stream/media_"); };
        if (!testing_support::waitUntil([&] { return playing() || !run.app.isRunning(); }, 120000) || !playing()) {
            err << "bench_soak: the application never played live\n" << run.app.output() << Qt::endl;
            return false;
        }
        m_file.setFileName(m_csv);
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            err << "bench_soak: cannot write " << m_csv << Qt::endl;
            return false;
        }
        m_file.write("minutes,rss_kb,cpu_ms,fds,threads,heap_kb,heap_free_kb,widgets,objects\n");
        QTextStream(stdout) << "application process " << run.app.processId() << Qt::endl;
        m_startedAt = apprun::nowMs();
        m_nextSampleAt = m_startedAt;
        return sample();
    }

    bool alive() { return run.app.isRunning() && !m_failed; }

    // Lets time pass until the given ms since the start, sampling when due.
    void idleUntil(qint64 sinceStartMs)
    {
        while (alive() && apprun::nowMs() - m_startedAt < sinceStartMs) {
            const qint64 until = std::min(m_nextSampleAt, m_startedAt + sinceStartMs);
            testing_support::waitUntil([&] { return apprun::nowMs() >= until || !run.app.isRunning(); },
                                       static_cast<int>(std::max<qint64>(until - apprun::nowMs(), 1) + 1000));
            if (apprun::nowMs() >= m_nextSampleAt)
                sample();
        }
    }

    // Sends a driver command and answers its reply. The driver answers every command in
    // order, so replies that come after their wait ended are skipped here: were one read as
    // the next reply, every later reply would answer the command before it.
    QString ask(const QString &command)
    {
        m_app->write(command.toUtf8() + '\n');
        m_app->flush();
        ++m_owed;
        QString reply = QStringLiteral("no reply");
        testing_support::waitUntil(
            [&] {
                while (m_app->canReadLine()) {
                    const QString line = QString::fromUtf8(m_app->readLine()).trimmed();
                    if (--m_owed == 0) {
                        reply = line;
                        return true;
                    }
                }
                return !run.app.isRunning();
            },
            30000);
        return reply;
    }
    // Clicks a widget, retrying for a while when something lies over it; logs what failed.
    bool click(const QString &name)
    {
        QString reply;
        testing_support::waitUntil(
            [&] {
                reply = ask(QStringLiteral("click ") + name);
                return reply == QLatin1String("ok") || reply == QLatin1String("missing") || !run.app.isRunning();
            },
            10000);
        note(QStringLiteral("click %1: %2").arg(name, reply));
        return reply == QLatin1String("ok");
    }
    bool becomesVisible(const QString &name, int timeoutMs = 5000)
    {
        return testing_support::waitUntil([&] { return ask(QStringLiteral("visible ") + name) == QLatin1String("yes"); }, timeoutMs);
    }
    bool becomesHidden(const QString &name)
    {
        return testing_support::waitUntil([&] { return ask(QStringLiteral("visible ") + name) == QLatin1String("no"); }, 5000);
    }
    bool standinLogsAfter(qsizetype from, const QByteArray &text, int timeoutMs)
    {
        return testing_support::waitUntil([&] { return run.standin.output().indexOf(text, from) >= 0 || !run.app.isRunning(); },
                                          timeoutMs)
            && run.standin.output().indexOf(text, from) >= 0;
    }
    // A click on the programme home's tab strip at a share of its width, once the strip takes
    // it: the live panel's icons float over its right part now and then.
    bool clickTabs(double share)
    {
        QString reply;
        testing_support::waitUntil(
            [&] {
                const QStringList size = ask(QStringLiteral("size TabStrip")).split(QLatin1Char(' '));
                if (size.size() != 2)
                    return !run.app.isRunning();
                const int x = std::min(int(size.at(0).toInt() * share), size.at(0).toInt() - 5);
                reply = ask(QStringLiteral("clickat TabStrip %1 %2").arg(x).arg(size.at(1).toInt() / 2));
                return reply == QLatin1String("ok") || !run.app.isRunning();
            },
            10000);
        note(QStringLiteral("tab at %1: %2").arg(share).arg(reply));
        return reply == QLatin1String("ok");
    }
    // An episode of the on-air programme of the channel shown, from its home's replay tab:
    // it plays in the slide player, whose panel the listener lets down before leaving the
    // home. The radio comes back with the next channel tab.
    void playEpisode(int channel)
    {
        if (!click(QStringLiteral("onairChannelPage%1").arg(channel)) || !becomesVisible(QStringLiteral("programHomePage"))) {
            note(QStringLiteral("episode: no programme home"));
            return;
        }
        // The replay tab is the last but one of four or five: at 0.7 of the strip in both.
        // Its episodes come from the server: a loaded machine may take a while.
        if (!clickTabs(0.7) || !becomesVisible(QStringLiteral("replayPlay"), 20000)) {
            note(QStringLiteral("episode: no replay on this programme"));
            click(QStringLiteral("homeBack"));
            return;
        }
        const qsizetype from = run.standin.output().size();
        if (click(QStringLiteral("replayPlay")))
            note(QStringLiteral("episode playing: %1").arg(standinLogsAfter(from, "/podcast/", 30000) ? "yes" : "no"));
        if (becomesVisible(QStringLiteral("ControlPodcastPlayer")))
            note(QStringLiteral("let the player down: %1").arg(ask(QStringLiteral("drag ControlPodcastPlayer 0.5,0.1 0.5,0.95"))));
        if (becomesHidden(QStringLiteral("ControlPodcastPlayer")))
            click(QStringLiteral("homeBack"));
    }
    void note(const QString &what)
    {
        QTextStream(stdout) << QString::number((apprun::nowMs() - m_startedAt) / 60000.0, 'f', 1) << " min  " << what << Qt::endl;
    }

    double minutesRun() const { return (apprun::nowMs() - m_startedAt) / 60000.0; }
    const std::vector<Sample> &samples() const { return m_samples; }

    apprun::AppRun run;

private:
    bool sample()
    {
        m_nextSampleAt += m_sampleMs;
        std::optional<Sample> s = sampleProcess(run.app.processId(), minutesRun());
        if (!s) {
            m_failed = true;
            return false;
        }
        const QStringList memory = ask(QStringLiteral("memory")).split(QLatin1Char(' '));
        if (memory.size() == 4) {
            s->heapKb = memory.at(0).toLongLong();
            s->heapFreeKb = memory.at(1).toLongLong();
            s->widgets = memory.at(2).toLongLong();
            s->objects = memory.at(3).toLongLong();
        }
        m_samples.push_back(*s);
        m_file.write(QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9\n")
                         .arg(s->minutes, 0, 'f', 2)
                         .arg(s->rssKb)
                         .arg(s->cpuMs)
                         .arg(s->fds)
                         .arg(s->threads)
                         .arg(s->heapKb)
                         .arg(s->heapFreeKb)
                         .arg(s->widgets)
                         .arg(s->objects)
                         .toUtf8());
        m_file.flush();
        return true;
    }

    qint64 m_sampleMs;
    QString m_csv;
    QFile m_file;
    QLocalServer m_server;
    std::unique_ptr<QLocalSocket> m_app;
    qint64 m_startedAt = 0;
    qint64 m_nextSampleAt = 0;
    bool m_failed = false;
    int m_owed = 0; // replies the driver has yet to send
    std::vector<Sample> m_samples;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const BenchArguments split = splitBenchArguments(app.arguments());
    const QStringList &args = split.own;
    QStringList standinOptions = split.standin;
    const auto option = [&](const QString &name, const QString &fallback) { return benchOption(args, name, fallback); };
    const int minutes = option(QStringLiteral("--minutes"), QStringLiteral("60")).toInt();
    const int sampleSeconds = option(QStringLiteral("--sample-seconds"), QStringLiteral("30")).toInt();
    // One cycle: a channel switch, the chat, the podcast page; three channels make a round.
    const int cycleSeconds = option(QStringLiteral("--cycle-seconds"), QStringLiteral("180")).toInt();
    const QString liveSpeed = option(QStringLiteral("--live-speed"), QStringLiteral("10"));
    standinOptions.prepend(liveSpeed);
    standinOptions.prepend(QStringLiteral("--live-data-speed"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString folder = QStringLiteral(DOD_BENCH_OUTPUT_DIR "/soak");
    QDir().mkpath(folder);
    const QString csv = QDir(folder).filePath(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".csv"));
    Soak soak(sampleSeconds, csv, option(QStringLiteral("--app"), QStringLiteral(DOD_APP_BINARY)));
    out << "soak: " << minutes << " min, a sample every " << sampleSeconds << " s into " << csv << ", live data " << liveSpeed
        << " times as fast" << Qt::endl;
    if (!soak.start(standinOptions))
        return 2;

    const qint64 endMs = minutes * 60000LL;
    bool recorded = false;
    for (int cycle = 0; soak.alive(); ++cycle) {
        const qint64 at = cycle * cycleSeconds * 1000LL;
        if (at >= endMs)
            break;
        soak.idleUntil(at);
        // A channel switch; it also closes a chat left open.
        soak.click(QStringLiteral("onairTab%1").arg((cycle + 1) % 3));
        soak.idleUntil(at + cycleSeconds * 1000LL / 6);
        if (soak.click(QStringLiteral("PanelBoardPreview")))
            soak.note(QStringLiteral("chat open: %1").arg(soak.becomesVisible(QStringLiteral("boardInput")) ? "yes" : "no"));
        soak.idleUntil(at + cycleSeconds * 1000LL * 2 / 6);
        // The podcast page and back to live on the same channel.
        soak.click(QStringLiteral("onairTab3"));
        soak.idleUntil(at + cycleSeconds * 1000LL * 3 / 6);
        soak.click(QStringLiteral("onairTab%1").arg((cycle + 1) % 3));
        soak.idleUntil(at + cycleSeconds * 1000LL * 4 / 6);
        if (!recorded && cycle == 1) {
            // One minute of recording, once.
            if (soak.click(QStringLiteral("radioPlayerRecord"))) {
                soak.idleUntil(at + cycleSeconds * 1000LL * 4 / 6 + 60000);
                soak.click(QStringLiteral("radioPlayerRecord"));
            }
            recorded = true;
            continue;
        }
        // An episode, then live again by way of the podcast page.
        soak.playEpisode((cycle + 1) % 3);
        soak.idleUntil(at + cycleSeconds * 1000LL * 5 / 6);
        soak.click(QStringLiteral("onairTab3"));
        soak.idleUntil(at + cycleSeconds * 1000LL * 5 / 6 + 5000);
        const qsizetype from = soak.run.standin.output().size();
        soak.click(QStringLiteral("onairTab%1").arg((cycle + 1) % 3));
        soak.note(QStringLiteral("live again: %1").arg(soak.standinLogsAfter(from, ".stream/media_", 30000) ? "yes" : "no"));
    }
    soak.idleUntil(endMs);

    const bool completed = soak.alive() && soak.minutesRun() * 60000 >= endMs;
    const std::vector<Sample> &samples = soak.samples();
    const QByteArray appOutput = soak.run.app.output();
    if (!completed) {
        err << "bench_soak: the application ended after " << soak.minutesRun() << " min\n" << appOutput.right(20000) << Qt::endl;
        return 2;
    }
    const double rssSlope = slopePerHour(samples, [](const Sample &s) { return double(s.rssKb); });
    const double fdSlope = slopePerHour(samples, [](const Sample &s) { return double(s.fds); });
    const double threadSlope = slopePerHour(samples, [](const Sample &s) { return double(s.threads); });
    const double cpuSlope = slopePerHour(samples, [](const Sample &s) { return double(s.cpuMs); });
    const double rssHalfSlope = slopePerHour(samples, [](const Sample &s) { return double(s.rssKb); }, 0.5);
    const double heapSlope = slopePerHour(samples, [](const Sample &s) { return double(s.heapKb); });
    const double widgetSlope = slopePerHour(samples, [](const Sample &s) { return double(s.widgets); });
    const double objectSlope = slopePerHour(samples, [](const Sample &s) { return double(s.objects); });
    const Sample &first = samples.front();
    const Sample &last = samples.back();
    out << "samples: " << samples.size() << ", first " << first.rssKb << " KiB / " << first.fds << " fds / " << first.threads
        << " threads, last " << last.rssKb << " KiB / " << last.fds << " fds / " << last.threads << " threads" << Qt::endl;
    out << "slope over the last three quarters, per hour: memory " << QString::number(rssSlope / 1024.0, 'f', 2) << " MB, fds "
        << QString::number(fdSlope, 'f', 1) << ", threads " << QString::number(threadSlope, 'f', 1) << "; CPU "
        << QString::number(cpuSlope / 3600000.0 * 100.0, 'f', 1) << " % of one core; memory over the last half "
        << QString::number(rssHalfSlope / 1024.0, 'f', 2) << " MB" << Qt::endl;
    // Memory in use growing with the resident size is live data kept; resident size growing
    // alone is the allocator keeping what was freed.
    out << "inside, per hour: memory in use " << QString::number(heapSlope / 1024.0, 'f', 2) << " MB (first " << first.heapKb
        << " KiB, last " << last.heapKb << " KiB, free in the arenas last " << last.heapFreeKb << " KiB), widgets "
        << QString::number(widgetSlope, 'f', 1) << " (last " << last.widgets << "), objects " << QString::number(objectSlope, 'f', 1)
        << " (last " << last.objects << ")" << Qt::endl;
    // What the allocator gives back when asked was kept for reuse, not in use.
    if (soak.ask(QStringLiteral("trim")) == QLatin1String("ok")) {
        if (const std::optional<Sample> trimmed = sampleProcess(soak.run.app.processId(), soak.minutesRun()))
            out << "resident after the allocator gave back its free memory: " << trimmed->rssKb << " KiB ("
                << last.rssKb - trimmed->rssKb << " KiB less)" << Qt::endl;
    }
    out << "segments requested: " << soak.run.standin.output().count(".stream/media_") << Qt::endl;

    const QStringList errors = errorLines(appOutput);
    std::set<QString> distinct(errors.begin(), errors.end());
    out << "error lines: " << errors.size() << " (" << distinct.size() << " distinct)" << Qt::endl;
    for (const QString &line : distinct)
        out << "  " << line.left(300) << Qt::endl;

    // Memory that keeps growing grows over the last half as over the last three quarters; a
    // step that levels off (a cache filling to its limit, say Qt's pixmap cache as new
    // programme pictures come) raises only the longer slope.
    const bool memoryBounded = rssSlope < kMemoryBudgetKbPerHour || rssHalfSlope < kMemoryBudgetKbPerHour;
    const bool bounded = memoryBounded && fdSlope < kFdsPerHour && threadSlope < kThreadsPerHour;
    out << (bounded ? "bounded" : "unbounded growth") << Qt::endl;
    soak.run.stop();
    return bounded ? 0 : 1;
}
