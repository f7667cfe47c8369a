// Soak: the whole application offscreen against the stand-in for a long run, with the live
// data changing fast (the stand-in's live-data clock sped up: a new song every few seconds,
// the programme on air changing every few minutes, the poll, the chat and the notices faster
// still), driven through its own widgets. It first warms up: every programme home (with its
// replay tab) and every podcast programme's page is visited once, so that the picture caches
// hold what a listener's day brings them. Then, in cycles: a channel switch every few minutes,
// the chat opened and closed again, the podcast page visited and left for live, an episode
// played from the on-air programme's home, and one minute of recording. Every 30 s the
// process's resident memory, CPU time, open file descriptors and threads, and from inside it
// the memory in use, are written to a CSV file under the build tree.
//
//   bench_soak [--minutes N] [--sample-seconds N] [--cycle-seconds N] [--live-speed N]
//              [--app APPLICATION] [-- STANDIN_OPTIONS...]
//
// --app soaks another build of the application (this build's by default).
//
// At the end it prints the slopes of each measure from the end of the warm-up to the end of
// the run, the programme changes the live-data clock crossed in that time, the playback
// stalls (a player's position standing still for over 1.5 s while it plays) and the
// application's error lines by message. It fails (exit code 1) when, after the warm-up, the
// memory in use (read at the start of each cycle, on the live screen with nothing open; the
// least reading of each round of three cycles, one a channel) grows by 0.5 MB an hour or
// more, the resident memory by 2 MB an hour or more, the descriptors or threads keep growing, or an error line is logged that a healthy run does
// not log; 2 when the run itself failed or crossed too few programme changes to tell, or the
// arguments were refused. The CSV and the summary give the machine's load beside the figures.
#include "bench/bench_args.h"
#include "bench/bench_clock.h"
#include "bench/bench_driver.h"
#include "testkit/app_process.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextStream>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace {

// Growth an hour after the warm-up that counts as unbounded.
constexpr double kInUseBudgetKbPerHour = 512;
constexpr double kResidentBudgetKbPerHour = 2048;
constexpr double kFdsPerHour = 10;
constexpr double kThreadsPerHour = 5;
// The programme changes a run must cross after its warm-up to say anything of them.
constexpr int kLeastProgrammeChanges = 6;
constexpr int kChannels = 3;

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
    // Taken at the start of a cycle, on the live screen with no page or panel open.
    bool atRest = false;
    // The machine's one-minute load average.
    double load = -1;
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
    s.load = MachineLoad::now().oneMinute;
    return s;
}

// The least-squares slope of value over the samples from the given minute on, per hour.
template<typename F>
double slopePerHour(const std::vector<Sample> &samples, F value, double fromMinutes)
{
    std::vector<const Sample *> used;
    for (const Sample &s : samples) {
        if (s.minutes >= fromMinutes)
            used.push_back(&s);
    }
    const std::size_t n = used.size();
    if (n < 2)
        return 0;
    double mx = 0;
    double my = 0;
    for (const Sample *s : used) {
        mx += s->minutes;
        my += value(*s);
    }
    mx /= n;
    my /= n;
    double sxy = 0;
    double sxx = 0;
    for (const Sample *s : used) {
        sxy += (s->minutes - mx) * (value(*s) - my);
        sxx += (s->minutes - mx) * (s->minutes - mx);
    }
    return sxx > 0 ? sxy / sxx * 60.0 : 0;
}

QJsonObject readJson(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

QJsonArray daySchedule(int channel)
{
    return readJson(QStringLiteral(DOD_STANDIN_DATA_DIR "/appData/50/01/InfoCache_Program.asp.ch%1.json").arg(channel))
        .value(QStringLiteral("ProgramList"))
        .toArray();
}

// The changes of the programme on air on each channel between two moments of the stand-in's
// live-data clock: every day has the channel's one day schedule, in Korea's time (UTC + 9 h,
// no daylight-saving time), and each programme's start is a change.
std::array<int, kChannels> programmeChanges(const QDateTime &fromUtc, const QDateTime &toUtc)
{
    std::array<int, kChannels> changes{};
    const QDate firstDay = fromUtc.toUTC().addSecs(9 * 3600).date();
    const QDate lastDay = toUtc.toUTC().addSecs(9 * 3600).date();
    for (int channel = 0; channel < kChannels; ++channel) {
        const QJsonArray day = daySchedule(channel);
        for (QDate date = firstDay; date <= lastDay; date = date.addDays(1)) {
            for (const QJsonValue &programme : day) {
                const int start = programme.toObject().value(QStringLiteral("Start")).toInt();
                const QDateTime at = QDateTime(date, QTime(start / 100, start % 100), Qt::UTC).addSecs(-9 * 3600);
                if (at > fromUtc && at <= toUtc)
                    ++changes[channel];
            }
        }
    }
    return changes;
}

// Whether the programme on air on the channel at that moment of the live-data clock has a
// home with a replay tab: some hours of a channel's day have none.
bool onAirHasReplay(int channel, const QDateTime &liveUtc)
{
    const QTime korea = liveUtc.toUTC().addSecs(9 * 3600).time();
    const int now = korea.hour() * 100 + korea.minute();
    for (const QJsonValue &value : daySchedule(channel)) {
        const QJsonObject programme = value.toObject();
        const int start = programme.value(QStringLiteral("Start")).toInt();
        const int end = programme.value(QStringLiteral("End")).toInt();
        if (now >= start && (now < end || end == 2359))
            return programme.value(QStringLiteral("UseHome")).toInt() == 1 && programme.value(QStringLiteral("ReplayID")).toInt() != 0;
    }
    return false;
}

// The application's error and critical lines (by the level each line begins with), Qt's
// object warnings, and what a sanitizer or a failed assertion prints, each without its
// colours and with the application's time apart.
struct ErrorLine
{
    QString time;    // "HH:mm" of the application's clock, empty when the line has none
    QString message; // from the writer's class on: "Tag] text"
};

std::vector<ErrorLine> errorLines(const QByteArray &output)
{
    static const QRegularExpression colours(QStringLiteral("\x1b\\[[0-9;]*m"));
    // "LEVEL    [HH:mm:ss.zzz Tag] text"
    static const QRegularExpression form(QStringLiteral("^([A-Z]+) +\\[(\\d\\d:\\d\\d):\\d\\d\\.\\d+ "));
    std::vector<ErrorLine> lines;
    for (const QByteArray &line : output.split('\n')) {
        const QString text = QString::fromUtf8(line).remove(colours);
        const QRegularExpressionMatch match = form.match(text);
        const QString level = match.captured(1);
        ErrorLine error;
        error.time = match.captured(2);
        error.message = (match.hasMatch() ? text.mid(match.capturedLength()) : text).trimmed();
        if (!(level == QLatin1String("ERROR") || level == QLatin1String("CRITICAL") || error.message.contains(QLatin1String("] QObject::"))
              || text.contains(QLatin1String(" error:")) || text.contains(QLatin1String("ASSERT"))
              || text.contains(QLatin1String("AddressSanitizer"))))
            continue;
        lines.push_back(error);
    }
    return lines;
}

// What the application logs at error level by design in healthy use, as the message to count
// it under; nothing for any other line. The navigator keys and the progress values differ
// from line to line and are left out of the message.
std::optional<QString> expectedError(const ErrorLine &line)
{
    static const QRegularExpression programmeCall(QStringLiteral("\\] \\d+ 채널의 프로그램 \\d+개를 호출합니다\\.$"));
    const QString &message = line.message;
    if (const qsizetype at = message.indexOf(QLatin1String("] navigator Detached ")); at >= 0)
        return message.left(at) + QStringLiteral("] navigator Detached …");
    if (programmeCall.match(message).hasMatch())
        return message;
    // Every page opened by name or by an in-app link ("navigated /home?programID=…").
    if (const qsizetype at = message.indexOf(QLatin1String("] navigated ")); at >= 0)
        return message.left(at) + QStringLiteral("] navigated …");
    // Live data of a channel or region the listener has just left, dropped on arrival.
    if (const qsizetype at = message.indexOf(QLatin1String(" socket wait update [currentCH : ")); at >= 0)
        return message.left(at) + QStringLiteral(" socket wait update […]");
    // Every route a nested navigator generates is logged by its settings.
    if (message.contains(QLatin1String("] RouteSettings(\"")))
        return message;
    // A socket server closing its end after a reply.
    if (message.endsWith(QLatin1String("] Server Rebooting... : The remote host closed the connection")))
        return message;
    // Simple mode holds back, at each of its periods, every live-data request its small window
    // does not show: a polled item by its name, a socket listener under its own tag.
    if (message.endsWith(QStringLiteral("간편모드 / 데이터 요청 제한"))) {
        const qsizetype tagEnd = message.indexOf(QLatin1String("] "));
        return message.contains(QStringLiteral(" / 간편모드 / ")) && tagEnd >= 0
                   ? message.left(tagEnd) + QStringLiteral("] … / 간편모드 / 데이터 요청 제한")
                   : message;
    }
    // A socket check the server did not answer within 3 s (an outage, a busy server), and the
    // HTTP request made instead when the data itself did not come.
    if (message.endsWith(QLatin1String(" Server Disconnect")) || message.endsWith(QLatin1String("] DATA REQ Processing Fail...")))
        return message;
    // The live progress bar's slot is placed on today's midnight: it reads as outside the slot
    // for a moment around midnight.
    if (const qsizetype at = message.indexOf(QLatin1String("] time info invalid. ")); at >= 0) {
        const QTime time = QTime::fromString(line.time, QStringLiteral("HH:mm"));
        const int minute = time.isValid() ? time.msecsSinceStartOfDay() / 60000 : -1;
        if (minute >= 0 && (minute <= 5 || minute >= 24 * 60 - 5))
            return message.left(at) + QStringLiteral("] time info invalid. … (around midnight)");
    }
    return std::nullopt;
}

class Soak
{
public:
    Soak(int sampleSeconds, QString csvPath, const QString &appBinary)
        : run(appBinary, QStringLiteral(DOD_STANDIN_BINARY))
        , m_sampleMs(sampleSeconds * 1000LL)
        , m_csv(std::move(csvPath))
    {
        // The error lines are told by the level each line begins with, so the log goes into
        // a pipe as a packaged application's does.
    }

    bool start(const QStringList &standinOptions)
    {
        QTextStream err(stderr);
        m_standinStartedAt = QDateTime::currentDateTimeUtc();
        if (!run.startStandin(standinOptions)) {
            err << "bench_soak: the stand-in did not start\n"
                << run.standin.output() << Qt::endl;
            return false;
        }
        // The listener has seen the first-use guide before: nothing lies over the screen.
        QString error;
        if (!m_driver.markGuideSeen(&error) || !m_driver.startApp(&error)) {
            err << "bench_soak: " << error << Qt::endl;
            return false;
        }
        // Every player's position from the start: where it stands still while playing.
        ask(QStringLiteral("playback"));
        const auto playing = [&] { return run.standin.output().contains(".stream/media_"); };
        if (!testing_support::waitUntil([&] { return playing() || !run.app.isRunning(); }, 120000) || !playing()) {
            err << "bench_soak: the application never played live\n"
                << run.app.output() << Qt::endl;
            return false;
        }
        m_file.setFileName(m_csv);
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            err << "bench_soak: cannot write " << m_csv << Qt::endl;
            return false;
        }
        m_file.write("minutes,rss_kb,cpu_ms,fds,threads,heap_kb,heap_free_kb,widgets,objects,at_rest,load\n");
        QTextStream(stdout) << "application process " << run.app.processId() << Qt::endl;
        m_startedAt = apprun::nowMs();
        m_nextSampleAt = m_startedAt;
        return sample();
    }

    bool alive() { return run.app.isRunning() && !m_failed; }

    // The stand-in's live-data clock now, at the given speed (it started with the stand-in).
    QDateTime liveClock(int speed) const
    {
        return m_standinStartedAt.addMSecs(m_standinStartedAt.msecsTo(QDateTime::currentDateTimeUtc()) * speed);
    }

    void sampleWhenDue()
    {
        if (alive() && apprun::nowMs() >= m_nextSampleAt)
            sample();
    }
    // A sample out of turn, where every cycle is in the same state.
    void sampleAtRest()
    {
        if (alive())
            sample(true);
    }

    // Lets time pass until the given ms since the start, sampling when due.
    void idleUntil(qint64 sinceStartMs)
    {
        while (alive() && apprun::nowMs() - m_startedAt < sinceStartMs) {
            const qint64 until = std::min(m_nextSampleAt, m_startedAt + sinceStartMs);
            restFor(std::max<qint64>(until - apprun::nowMs(), 1), [&] { return !run.app.isRunning(); });
            if (apprun::nowMs() >= m_nextSampleAt)
                sample();
        }
    }

    QString ask(const QString &command) { return m_driver.ask(command); }
    // Clicks a widget, retrying for a while when something lies over it; logs what failed.
    bool click(const QString &name)
    {
        const QString reply = m_driver.click(name);
        note(QStringLiteral("click %1: %2").arg(name, reply));
        return reply == QLatin1String("ok");
    }
    bool becomesVisible(const QString &name, int timeoutMs = 5000) { return m_driver.becomesVisible(name, timeoutMs); }
    bool becomesHidden(const QString &name) { return m_driver.becomesHidden(name); }
    bool standinLogsAfter(qsizetype from, const QByteArray &text, int timeoutMs)
    {
        return testing_support::waitUntil([&] { return run.standin.output().indexOf(text, from) >= 0 || !run.app.isRunning(); },
                                          timeoutMs)
               && run.standin.output().indexOf(text, from) >= 0;
    }
    // A click on the programme home's tab strip at a share of its width.
    bool clickTabs(double share)
    {
        const QString reply = m_driver.clickTabs(QStringLiteral("TabStrip"), share);
        note(QStringLiteral("tab at %1: %2").arg(share).arg(reply));
        return reply == QLatin1String("ok");
    }
    // An episode of an on-air programme, from its home's replay tab: it plays in the slide
    // player, whose panel the listener lets down before leaving the home. The programme on
    // air on the cycle's channel has no replay at some hours: the other channels' on-air
    // programmes are tried in turn, those the schedule gives a replay first. The radio comes
    // back with the next channel tab.
    void playEpisode(int channel, const QDateTime &liveUtc)
    {
        std::vector<int> channels;
        for (int i = 0; i < kChannels; ++i)
            channels.push_back((channel + i) % kChannels);
        std::stable_partition(channels.begin(), channels.end(), [&](int c) { return onAirHasReplay(c, liveUtc); });
        for (const int tried : channels) {
            // Another channel's page comes in by the pager after its tab, and the cycle's own
            // may still be coming back from the podcast page.
            if (tried != channel && !click(QStringLiteral("onairTab%1").arg(tried)))
                continue;
            if (!becomesVisible(QStringLiteral("onairChannelPage%1").arg(tried), 10000)) {
                note(QStringLiteral("episode: channel %1's page not shown").arg(tried));
                continue;
            }
            if (playEpisodeOnAir(tried))
                return;
        }
        note(QStringLiteral("episode: no replay on any channel's programme"));
    }
    // An episode of the on-air programme of the channel shown; answers whether one was
    // started.
    bool playEpisodeOnAir(int channel)
    {
        if (!click(QStringLiteral("onairChannelPage%1").arg(channel)) || !becomesVisible(QStringLiteral("programHomePage"))) {
            note(QStringLiteral("episode: no programme home on channel %1").arg(channel));
            return false;
        }
        // The replay tab is the last but one of four or five: at 0.7 of the strip in both.
        // Its episodes come from the server: a loaded machine may take a while.
        if (!clickTabs(0.7) || !becomesVisible(QStringLiteral("replayPlay"), 20000)) {
            note(QStringLiteral("episode: no replay on channel %1's programme").arg(channel));
            click(QStringLiteral("homeBack"));
            becomesHidden(QStringLiteral("programHomePage"));
            return false;
        }
        const qsizetype from = run.standin.output().size();
        if (click(QStringLiteral("replayPlay")))
            note(QStringLiteral("episode playing on channel %1: %2").arg(channel).arg(standinLogsAfter(from, "/podcast/", 30000) ? "yes" : "no"));
        if (becomesVisible(QStringLiteral("ControlPodcastPlayer")))
            note(QStringLiteral("let the player down: %1").arg(ask(QStringLiteral("drag ControlPodcastPlayer 0.5,0.1 0.5,0.95"))));
        if (becomesHidden(QStringLiteral("ControlPodcastPlayer")))
            click(QStringLiteral("homeBack"));
        return true;
    }
    // A programme's home by the schedule's search for its name, and its replay tab; back to
    // the schedule. Answers whether the home opened.
    bool visitProgrammeHome(const QString &name)
    {
        if (!click(QStringLiteral("programSearchButton")) || !becomesVisible(QStringLiteral("RouteProgramSearch"))) {
            note(QStringLiteral("home of %1: no search").arg(name));
            return false;
        }
        // The field takes the keyboard once the page has come in.
        testing_support::waitUntil(
            [&] { return ask(QStringLiteral("type programSearchField ") + name) == QLatin1String("ok") || !run.app.isRunning(); }, 10000);
        // The list is rebuilt half a second after the text changes.
        // The schedule's own rows under the search page have names too: the first one found
        // may be one of them.
        const bool found = testing_support::waitUntil([&] { return ask(QStringLiteral("text programName")) == name || !run.app.isRunning(); }, 10000);
        const bool opened = found && click(QStringLiteral("programPicture")) && becomesVisible(QStringLiteral("programHomePage"), 20000);
        if (opened) {
            const bool replay = clickTabs(0.7) && becomesVisible(QStringLiteral("replayPlay"), 10000);
            note(QStringLiteral("home of %1: replay %2").arg(name, replay ? "yes" : "no"));
            click(QStringLiteral("homeBack"));
            becomesHidden(QStringLiteral("programHomePage"));
        } else {
            note(QStringLiteral("home of %1: not opened").arg(name));
        }
        click(QStringLiteral("appBarBack"));
        becomesHidden(QStringLiteral("RouteProgramSearch"));
        return opened;
    }
    // A podcast category's full list and each of the programmes' pages from it, from the
    // on-air screen's podcast page and back to it.
    void visitPodcastCategory(int category, const QStringList &names)
    {
        const QString seeAll = QStringLiteral("seeAllCategory%1").arg(category);
        ask(QStringLiteral("scrollto ") + seeAll);
        if (!click(seeAll) || !becomesVisible(QStringLiteral("RoutePodcastProgramList"))) {
            note(QStringLiteral("podcast category %1: no list").arg(category));
            return;
        }
        for (const QString &name : names) {
            sampleWhenDue();
            const bool shown = becomesVisible(name, 20000) && ask(QStringLiteral("scrollto ") + name) == QLatin1String("ok") && click(name)
                               && becomesVisible(QStringLiteral("RoutePodcastEpisodeList"), 20000);
            note(QStringLiteral("podcast %1: %2").arg(name, shown ? "shown" : "not shown"));
            if (shown) {
                click(QStringLiteral("episodeListBack"));
                becomesHidden(QStringLiteral("RoutePodcastEpisodeList"));
            }
        }
        click(QStringLiteral("appBarBack"));
        becomesHidden(QStringLiteral("RoutePodcastProgramList"));
    }

    void note(const QString &what)
    {
        QTextStream(stdout) << QString::number((apprun::nowMs() - m_startedAt) / 60000.0, 'f', 1) << " min  " << what << Qt::endl;
    }

    double minutesRun() const { return (apprun::nowMs() - m_startedAt) / 60000.0; }
    const std::vector<Sample> &samples() const { return m_samples; }

    apprun::AppRun run;

private:
    bool sample(bool atRest = false)
    {
        if (!atRest)
            m_nextSampleAt += m_sampleMs;
        std::optional<Sample> s = sampleProcess(run.app.processId(), minutesRun());
        if (!s) {
            m_failed = true;
            return false;
        }
        s->atRest = atRest;
        const QStringList memory = ask(QStringLiteral("memory")).split(QLatin1Char(' '));
        if (memory.size() == 4) {
            s->heapKb = memory.at(0).toLongLong();
            s->heapFreeKb = memory.at(1).toLongLong();
            s->widgets = memory.at(2).toLongLong();
            s->objects = memory.at(3).toLongLong();
        }
        m_samples.push_back(*s);
        m_file.write(QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9,%10,%11\n")
                         .arg(s->minutes, 0, 'f', 2)
                         .arg(s->rssKb)
                         .arg(s->cpuMs)
                         .arg(s->fds)
                         .arg(s->threads)
                         .arg(s->heapKb)
                         .arg(s->heapFreeKb)
                         .arg(s->widgets)
                         .arg(s->objects)
                         .arg(s->atRest ? 1 : 0)
                         .arg(s->load, 0, 'f', 2)
                         .toUtf8());
        m_file.flush();
        return true;
    }

    qint64 m_sampleMs;
    QString m_csv;
    QFile m_file;
    BenchDriver m_driver{run};
    QDateTime m_standinStartedAt;
    qint64 m_startedAt = 0;
    qint64 m_nextSampleAt = 0;
    bool m_failed = false;
    std::vector<Sample> m_samples;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchCommandLine line(QStringLiteral("bench_soak"),
                          {BenchCommandLine::numeric(QStringLiteral("--minutes")),
                           BenchCommandLine::numeric(QStringLiteral("--sample-seconds")),
                           BenchCommandLine::numeric(QStringLiteral("--cycle-seconds")),
                           BenchCommandLine::numeric(QStringLiteral("--live-speed")),
                           BenchCommandLine::text(QStringLiteral("--app"), QStringLiteral("APPLICATION"))},
                          true);
    if (const std::optional<int> exitCode = readBenchArguments(line, app.arguments()))
        return *exitCode;
    QStringList standinOptions = line.passedOn();
    const int minutes = std::max(1, line.number(QStringLiteral("--minutes"), 60));
    const int sampleSeconds = std::max(1, line.number(QStringLiteral("--sample-seconds"), 30));
    // One cycle: a channel switch, the chat, the podcast page; three channels make a round.
    const int cycleSeconds = std::max(1, line.number(QStringLiteral("--cycle-seconds"), 180));
    // Fifteen times as fast: a day of programmes in an hour and a half, so that the part of
    // the run after the warm-up crosses more than six programme changes on every channel.
    const QString liveSpeed = QString::number(std::max(1, line.number(QStringLiteral("--live-speed"), 15)));
    standinOptions.prepend(liveSpeed);
    standinOptions.prepend(QStringLiteral("--live-data-speed"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString folder = QStringLiteral(DOD_BENCH_OUTPUT_DIR "/soak");
    QDir().mkpath(folder);
    const QString csv = QDir(folder).filePath(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".csv"));
    Soak soak(sampleSeconds, csv, line.value(QStringLiteral("--app"), QStringLiteral(DOD_APP_BINARY)));
    out << "soak: " << minutes << " min, a sample every " << sampleSeconds << " s into " << csv << ", live data " << liveSpeed
        << " times as fast" << Qt::endl;
    if (!soak.start(standinOptions))
        return 2;

    const qint64 endMs = minutes * 60000LL;
    // The warm-up: every programme home and every podcast programme's page once.
    soak.click(QStringLiteral("bottomTab1"));
    if (soak.becomesVisible(QStringLiteral("programListTabs"), 20000)) {
        for (int channel = 0; channel < kChannels && soak.alive(); ++channel) {
            for (const QJsonValue &value : daySchedule(channel)) {
                const QJsonObject programme = value.toObject();
                if (programme.value(QStringLiteral("UseHome")).toInt() == 1 && soak.alive()) {
                    // Once more when the search's first name was the schedule's.
                    const QString name = programme.value(QStringLiteral("PName")).toString();
                    if (!soak.visitProgrammeHome(name))
                        soak.visitProgrammeHome(name);
                    soak.sampleWhenDue();
                }
            }
        }
    } else {
        soak.note(QStringLiteral("warm-up: no schedule"));
    }
    // Back to the on-air screen (the middle tab) and its podcast page.
    soak.click(QStringLiteral("bottomTab2"));
    if (!soak.becomesVisible(QStringLiteral("RouteOnair"), 20000))
        soak.note(QStringLiteral("warm-up: no on-air screen"));
    soak.click(QStringLiteral("onairTab3"));
    if (soak.becomesVisible(QStringLiteral("RouteOnairPodcast"), 20000)) {
        std::map<int, QStringList> podcasts;
        const QJsonArray programmes =
            readJson(QStringLiteral(DOD_STANDIN_DATA_DIR "/appData/50/03/GetInfo_Podcast_Program.asp.json")).value(QStringLiteral("Podcast_Program")).toArray();
        for (const QJsonValue &value : programmes) {
            const QJsonObject programme = value.toObject();
            podcasts[programme.value(QStringLiteral("category")).toInt()].append(programme.value(QStringLiteral("progName")).toString());
        }
        // The page's categories; the replays' programmes were seen from the homes' replay tabs.
        for (const int category : {1, 0, 2, 3}) {
            if (soak.alive())
                soak.visitPodcastCategory(category, podcasts[category]);
        }
    } else {
        soak.note(QStringLiteral("warm-up: no podcast page"));
    }
    const double warmedAt = soak.minutesRun();
    const QDateTime warmedLive = soak.liveClock(liveSpeed.toInt());
    soak.note(QStringLiteral("warmed up"));

    const qint64 cyclesFromMs = static_cast<qint64>(warmedAt * 60000);
    bool recorded = false;
    for (int cycle = 0; soak.alive(); ++cycle) {
        const qint64 at = cyclesFromMs + cycle * cycleSeconds * 1000LL;
        if (at >= endMs)
            break;
        soak.idleUntil(at);
        // Back on live for half a minute since the last cycle: the memory in use here is
        // what the application keeps, not the page a sample may find open.
        soak.sampleAtRest();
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
        soak.playEpisode((cycle + 1) % 3, soak.liveClock(liveSpeed.toInt()));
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
        err << "bench_soak: the application ended after " << soak.minutesRun() << " min\n"
            << appOutput.right(20000) << Qt::endl;
        return 2;
    }
    // Everything is judged from the end of the warm-up on.
    std::vector<Sample> judged;
    for (const Sample &s : samples) {
        if (s.minutes >= warmedAt)
            judged.push_back(s);
    }
    if (judged.size() < 2) {
        err << "bench_soak: too few samples after the warm-up (" << warmedAt << " min)" << Qt::endl;
        return 2;
    }
    const auto slope = [&](auto value) { return slopePerHour(judged, value, warmedAt); };
    // The memory in use rises by tens of megabytes while a programme home's lists are open:
    // it is judged where every cycle stands in the same state.
    std::vector<Sample> atRest;
    std::copy_if(judged.begin(), judged.end(), std::back_inserter(atRest), [](const Sample &s) { return s.atRest; });
    const double cycleHeapSlope = slopePerHour(
        atRest, [](const Sample &s) { return double(s.heapKb); }, warmedAt);
    // Even at rest the reading depends on what the live screen shows: each channel's
    // programme and song pictures, its chat. Three cycles in a row rest once on each channel,
    // so the least reading of each such round compares like with like; the first cycle
    // starts on the warm-up's last page and is left out.
    std::vector<Sample> roundLeast;
    for (std::size_t i = 1; i + kChannels <= atRest.size(); i += kChannels) {
        roundLeast.push_back(*std::min_element(atRest.begin() + static_cast<std::ptrdiff_t>(i),
                                               atRest.begin() + static_cast<std::ptrdiff_t>(i + kChannels),
                                               [](const Sample &a, const Sample &b) { return a.heapKb < b.heapKb; }));
    }
    const double heapSlope = slopePerHour(
        roundLeast, [](const Sample &s) { return double(s.heapKb); }, warmedAt);
    const double heapAllSlope = slope([](const Sample &s) { return double(s.heapKb); });
    const double rssSlope = slope([](const Sample &s) { return double(s.rssKb); });
    const double fdSlope = slope([](const Sample &s) { return double(s.fds); });
    const double threadSlope = slope([](const Sample &s) { return double(s.threads); });
    const double widgetSlope = slope([](const Sample &s) { return double(s.widgets); });
    const double objectSlope = slope([](const Sample &s) { return double(s.objects); });
    const Sample &first = judged.front();
    const Sample &last = judged.back();
    const double cpuShare = double(last.cpuMs - first.cpuMs) / ((last.minutes - first.minutes) * 60000.0) * 100.0;
    const bool heapKnown = roundLeast.size() >= 2 && std::all_of(atRest.begin(), atRest.end(), [](const Sample &s) { return s.heapKb >= 0; });
    const auto mb = [](double kb) { return QString::number(kb / 1024.0, 'f', 2); };
    out << "warm-up: " << QString::number(warmedAt, 'f', 1) << " min (memory in use " << samples.front().heapKb << " -> " << first.heapKb
        << " KiB, resident " << samples.front().rssKb << " -> " << first.rssKb << " KiB)" << Qt::endl;
    out << "after the warm-up, " << judged.size() << " samples over " << QString::number(last.minutes - first.minutes, 'f', 1)
        << " min:" << Qt::endl;
    if (atRest.size() >= 2) {
        out << "  memory in use at the start of each cycle (" << atRest.size() << " samples) " << atRest.front().heapKb << " -> "
            << atRest.back().heapKb << " KiB, " << mb(cycleHeapSlope) << " MB an hour" << Qt::endl;
    }
    if (roundLeast.size() >= 2) {
        out << "  memory in use, least of each round of " << kChannels << " cycle starts (" << roundLeast.size() << " rounds) "
            << roundLeast.front().heapKb << " -> " << roundLeast.back().heapKb << " KiB, " << mb(heapSlope) << " MB an hour (goal under "
            << mb(kInUseBudgetKbPerHour) << ")" << Qt::endl;
    }
    out << "  memory in use in all samples " << first.heapKb << " -> " << last.heapKb << " KiB, " << mb(heapAllSlope)
        << " MB an hour; free in the arenas last " << last.heapFreeKb << " KiB" << Qt::endl;
    out << "  resident " << first.rssKb << " -> " << last.rssKb << " KiB, " << mb(rssSlope) << " MB an hour (goal under "
        << mb(kResidentBudgetKbPerHour) << ")" << Qt::endl;
    out << "  fds " << first.fds << " -> " << last.fds << " (" << QString::number(fdSlope, 'f', 1) << " an hour), threads " << first.threads
        << " -> " << last.threads << " (" << QString::number(threadSlope, 'f', 1) << " an hour)" << Qt::endl;
    out << "  widgets " << first.widgets << " -> " << last.widgets << " (" << QString::number(widgetSlope, 'f', 1) << " an hour), objects "
        << first.objects << " -> " << last.objects << " (" << QString::number(objectSlope, 'f', 1) << " an hour)" << Qt::endl;
    out << "  CPU " << QString::number(cpuShare, 'f', 1) << " % of one core" << Qt::endl;
    const auto [leastLoad, mostLoad] =
        std::minmax_element(judged.begin(), judged.end(), [](const Sample &a, const Sample &b) { return a.load < b.load; });
    out << "  machine's load " << QString::number(leastLoad->load, 'f', 2) << " to " << QString::number(mostLoad->load, 'f', 2) << " on "
        << MachineLoad::now().cores << " cores" << Qt::endl;
    // What the allocator gives back when asked was kept for reuse, not in use.
    if (soak.ask(QStringLiteral("trim")) == QLatin1String("ok")) {
        if (const std::optional<Sample> trimmed = sampleProcess(soak.run.app.processId(), soak.minutesRun()))
            out << "resident after the allocator gave back its free memory: " << trimmed->rssKb << " KiB ("
                << last.rssKb - trimmed->rssKb << " KiB less)" << Qt::endl;
    }
    out << "segments requested: " << soak.run.standin.output().count(".stream/media_") << Qt::endl;
    // Underruns a listener hears: the position standing still while a source plays, and the
    // live stream given up on and opened again.
    const QStringList playback = soak.ask(QStringLiteral("playback")).split(QLatin1Char(' '));
    out << "playback stalls (position still over 1.5 s while playing): " << playback.value(0, QStringLiteral("?")) << ", longest "
        << playback.value(1, QStringLiteral("?")) << " ms; live stream reopened after a stop: " << appOutput.count("the live stream stopped")
        << Qt::endl;

    const std::array<int, kChannels> changes = programmeChanges(warmedLive, soak.liveClock(liveSpeed.toInt()));
    const int fewestChanges = *std::min_element(changes.begin(), changes.end());
    out << "programme changes after the warm-up (live data " << warmedLive.addSecs(9 * 3600).toString(QStringLiteral("d HH:mm"))
        << " -> " << soak.liveClock(liveSpeed.toInt()).addSecs(9 * 3600).toString(QStringLiteral("d HH:mm")) << " Korea time):";
    for (int channel = 0; channel < kChannels; ++channel)
        out << " channel " << channel << " " << changes[channel];
    out << Qt::endl;

    std::map<QString, int> expected;
    std::map<QString, int> unexpected;
    for (const ErrorLine &errorLine : errorLines(appOutput)) {
        if (const std::optional<QString> message = expectedError(errorLine))
            ++expected[*message];
        else
            ++unexpected[errorLine.message.left(300)];
    }
    int unexpectedCount = 0;
    for (const auto &[message, count] : unexpected)
        unexpectedCount += count;
    out << "error lines logged by design: " << expected.size() << " messages" << Qt::endl;
    for (const auto &[message, count] : expected)
        out << "  " << count << " x " << message.left(300) << Qt::endl;
    out << "other error lines: " << unexpectedCount << " (" << unexpected.size() << " messages)" << Qt::endl;
    for (const auto &[message, count] : unexpected)
        out << "  " << count << " x " << message << Qt::endl;

    const bool heapBounded = heapKnown && heapSlope < kInUseBudgetKbPerHour;
    const bool rssBounded = rssSlope < kResidentBudgetKbPerHour;
    const bool handlesBounded = fdSlope < kFdsPerHour && threadSlope < kThreadsPerHour;
    out << "memory in use: " << (heapKnown ? (heapBounded ? "pass" : "fail") : "fail (not read)") << Qt::endl;
    out << "resident memory: " << (rssBounded ? "pass" : "fail") << Qt::endl;
    out << "descriptors and threads: " << (handlesBounded ? "pass" : "fail") << Qt::endl;
    out << "error lines: " << (unexpected.empty() ? "pass" : "fail") << Qt::endl;
    soak.run.stop();
    if (fewestChanges < kLeastProgrammeChanges) {
        out << "too few programme changes for a verdict (fewest on a channel " << fewestChanges << ", at least "
            << kLeastProgrammeChanges << " needed): a longer run or a faster live-data clock" << Qt::endl;
        return 2;
    }
    const bool passed = heapBounded && rssBounded && handlesBounded && unexpected.empty();
    out << (passed ? "pass" : "fail") << Qt::endl;
    return passed ? 0 : 1;
}
