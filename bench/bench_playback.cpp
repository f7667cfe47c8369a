// Playback benchmark: the player service against a bare libVLC player on the same stand-in
// live streams. Each side plays in a process of its own, one after the other, and reports
// the time from play to the first advance of the position, its CPU time and peak memory
// over 30 s of playing, and its freezes (the position standing still for over 1.5 s once it
// has advanced) with the time they took. Then each side switches channels: it plays one channel,
// switches to the next every few seconds, and reports the time from each switch to the
// first advance of the new stream's position, and the stalls (the position standing still
// for over 1.5 s once playing: an underrun). The bare side also reports the time to the new
// stream's audio: libVLC has buffered it and started its clock, and the output plays from
// then on. For a live HLS stream that comes well before the first advance, as libVLC knows
// such a stream's position only once it has the playlist's times, and then moves it on in
// steps of about a second.
//
//   bench_playback [--seconds N] [--rounds N] [--switches N] [--switch-seconds N]
//                  [--bare-media-option OPTION ...] [--only service|bare] [-- STANDIN_OPTIONS...]
//
// The stand-in is started here, with the options after "--" (say --faults media=jitter);
// playback uses the dummy audio output. The bare side plays with libVLC's defaults, or with
// the media options given (say :network-caching=300), to try values out.
#include "app/desktop/desktop_file_manager.h"
#include "app/managers/manager_connectivity.h"
#include "app/managers/manager_player_provider.h"
#include "app/managers/manager_station.h"
#include "app/utils/logger.h"
#include "bench/bench_args.h"
#include "bench/bench_clock.h"
#include "platform/app_config.h"
#include "platform/media_engine/vlc_media_engine.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>
#include <vlc/vlc.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

const QStringList kEngineArguments{QStringLiteral("--aout=adummy"), QStringLiteral("--no-video")};

qint64 cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000LL + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

qint64 peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

qint64 currentRssKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

// Plays for the given time, then prints one JSON line with the measures.
class Measure
{
public:
    explicit Measure(QString side)
        : m_side(std::move(side))
    {
    }
    void started()
    {
        m_rssAtStart = currentRssKb();
        m_cpuAtStart = cpuMs();
        m_clock.start();
        m_window.emplace();
    }
    // A position seen, on any thread; the first one that differs from the first one seen
    // is the advance. From then on a position that stood still for over kFreezeMs is a
    // freeze, and its whole time counts as frozen.
    void position(qint64 ms)
    {
        if (ms <= 0)
            return;
        if (m_firstAdvanceMs < 0) {
            qint64 unset = -1;
            if (!m_firstPosition.compare_exchange_strong(unset, ms) && ms != m_firstPosition) {
                unset = -1;
                if (m_firstAdvanceMs.compare_exchange_strong(unset, m_clock.elapsed()))
                    advanced(ms);
            }
            return;
        }
        advanced(ms);
    }
    // The CPU time is that of the span from started() to now, as long as it really was.
    void finish(qint64 lastPosition)
    {
        const qint64 cpu = cpuMs() - m_cpuAtStart;
        m_window->end();
        {
            const QMutexLocker lock(&m_freezeMutex);
            if (m_lastAdvanceAt >= 0)
                countFreeze(m_clock.elapsed() - m_lastAdvanceAt); // standing still at the end
        }
        const QJsonObject result{{QStringLiteral("side"), m_side},
                                 {QStringLiteral("firstAdvanceMs"), m_firstAdvanceMs.load()},
                                 {QStringLiteral("freezes"), m_freezes},
                                 {QStringLiteral("frozenMs"), m_frozenMs},
                                 {QStringLiteral("playingMs"), m_firstAdvanceMs >= 0 ? m_clock.elapsed() - m_firstAdvanceMs : 0},
                                 {QStringLiteral("cpuMs"), cpu},
                                 {QStringLiteral("elapsedMs"), m_window->elapsedMs()},
                                 {QStringLiteral("window"), m_window->text()},
                                 {QStringLiteral("peakRssKb"), peakRssKb()},
                                 {QStringLiteral("growthKb"), peakRssKb() - m_rssAtStart},
                                 {QStringLiteral("lastPositionMs"), lastPosition}};
        std::printf("%s\n", QJsonDocument(result).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
    }

private:
    void advanced(qint64 ms)
    {
        const QMutexLocker lock(&m_freezeMutex);
        if (ms == m_lastPosition)
            return;
        const qint64 at = m_clock.elapsed();
        if (m_lastAdvanceAt >= 0)
            countFreeze(at - m_lastAdvanceAt);
        m_lastAdvanceAt = at;
        m_lastPosition = ms;
    }
    void countFreeze(qint64 stillMs)
    {
        if (stillMs <= kFreezeMs)
            return;
        ++m_freezes;
        m_frozenMs += stillMs;
    }
    static constexpr qint64 kFreezeMs = 1500;

    QString m_side;
    QMutex m_freezeMutex; // positions come on libVLC's threads on the bare side
    qint64 m_lastAdvanceAt = -1;
    qint64 m_lastPosition = -1;
    int m_freezes = 0;
    qint64 m_frozenMs = 0;
    QElapsedTimer m_clock;
    std::optional<BenchWindow> m_window;
    qint64 m_cpuAtStart = 0;
    qint64 m_rssAtStart = 0;
    std::atomic<qint64> m_firstPosition{-1};
    std::atomic<qint64> m_firstAdvanceMs{-1};
};

constexpr qint64 kStallMs = 1500;

// Channel switches: the time from each switch to the first advance of the new stream, and
// the stalls while playing. A new stream's position starts again where libVLC starts a live
// stream, seconds below where the previous one stood after playing a whole switch interval:
// that tells its positions from late ones of the previous stream.
class SwitchMeasure
{
public:
    void switched(qint64 lastPosition)
    {
        m_switchedAt = m_clock.isValid() ? m_clock.elapsed() : 0;
        if (!m_clock.isValid())
            m_clock.start();
        m_previousEnd = lastPosition;
        m_firstNew = -1;
        m_waiting = true;
        m_audioWaiting = true;
        m_lastAdvanceAt = -1;
    }
    // libVLC has buffered the new stream and starts its clock: the output plays from now on.
    // Its position comes later: for a live HLS stream it is known only once the stream's
    // playlist times are, and then moves on in steps of about a second.
    void audioStarted()
    {
        if (!m_clock.isValid() || !std::exchange(m_audioWaiting, false))
            return;
        m_audioTimes.append(m_clock.elapsed() - m_switchedAt);
    }
    void position(qint64 ms)
    {
        if (ms <= 0 || !m_clock.isValid())
            return;
        const qint64 at = m_clock.elapsed();
        if (m_waiting) {
            if (m_previousEnd > 0 && ms >= m_previousEnd - 1000)
                return; // the previous stream still
            if (m_firstNew < 0) {
                m_firstNew = ms;
                return;
            }
            if (ms == m_firstNew)
                return;
            m_times.append(at - m_switchedAt);
            m_waiting = false;
            m_lastAdvanceAt = at;
            m_lastPosition = ms;
            return;
        }
        if (ms == m_lastPosition)
            return;
        if (m_lastAdvanceAt >= 0 && at - m_lastAdvanceAt > kStallMs)
            ++m_stalls;
        m_lastAdvanceAt = at;
        m_lastPosition = ms;
    }
    // The gap since the last advance counts too when the stream stands still at the end.
    void finish(const QString &side)
    {
        m_window.end();
        QJsonArray times;
        for (qint64 t : m_times)
            times.append(t);
        QJsonArray audioTimes;
        for (qint64 t : m_audioTimes)
            audioTimes.append(t);
        const QJsonObject result{{QStringLiteral("side"), side},
                                 {QStringLiteral("switchMs"), times},
                                 {QStringLiteral("audioMs"), audioTimes},
                                 {QStringLiteral("stalls"), m_stalls},
                                 {QStringLiteral("window"), m_window.text()}};
        std::printf("%s\n", QJsonDocument(result).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
    }
    qint64 lastPosition() const { return m_lastPosition; }

private:
    BenchWindow m_window; // the whole run of switches, for the load beside its figures
    QElapsedTimer m_clock;
    qint64 m_switchedAt = 0;
    qint64 m_previousEnd = 0;
    qint64 m_firstNew = -1;
    qint64 m_lastPosition = 0;
    qint64 m_lastAdvanceAt = -1;
    bool m_waiting = false;
    bool m_audioWaiting = false;
    QList<qint64> m_times;
    QList<qint64> m_audioTimes;
    int m_stalls = 0;
};

// Runs the event loop, calling next every switchSeconds and measuring each switch, until
// the given number of switches is done.
int switchEvery(int switchSeconds, int switches, SwitchMeasure &measure, const QString &side, const std::function<void()> &next)
{
    int done = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (done++ == switches) {
            measure.finish(side);
            QCoreApplication::quit();
            return;
        }
        measure.switched(measure.lastPosition());
        next();
    });
    timer.start(switchSeconds * 1000);
    return QCoreApplication::exec();
}

// The live playlist of each channel's first mount on the stand-in.
QString channelUrl(const QString &configPath, int channel)
{
    static const char *const kMounts[] = {"vav939", "vav981", "vrcbrio7"};
    const QString mount = QString::fromLatin1(kMounts[channel % 3]);
    return platform::AppConfig::join(platform::AppConfig::loadFile(configPath).streamHost,
                                     QStringLiteral("/%1/_definst_/%1.stream/playlist.m3u8").arg(mount))
        .toString();
}

// The player service as the application has it before anything plays: the connectivity
// service initialised and the internet probed once.
struct ServiceSide
{
    explicit ServiceSide(const QString &configPath)
    {
        platform::setConfig(platform::AppConfig::loadFile(configPath));
        platform::installPreferences(&prefs);
        platform::installMediaEngine(&engine);
        QCoro::waitFor([](ConnectivityManager &c) -> QCoro::Task<void> {
            co_await c.initialize();
            co_await c.isConnectionSuccess();
        }(connectivity));
    }
    ~ServiceSide() { platform::installPreferences(nullptr); }

    QTemporaryDir dir;
    platform::Preferences prefs{dir.filePath(QStringLiteral("preferences.json"))};
    platform::VlcMediaEngine engine{kEngineArguments};
    ConnectivityManager connectivity{platform::connectivity()};
    DesktopFileManager files; // nothing is recorded
    StationManager stations;
    PlayerProvider player{stations, connectivity, files};
};

int runServiceSwitches(const QString &configPath, int switches, int switchSeconds)
{
    ServiceSide service(configPath);
    StationManager &stations = service.stations;
    PlayerProvider &player = service.player;
    SwitchMeasure measure;
    measure.switched(0);
    toolkit::fireAndForget(player.play(), QStringLiteral("bench"));
    if (!player.audioHandler()) {
        std::fprintf(stderr, "bench_playback: the player has no audio handler after play\n");
        return 1;
    }
    QObject::connect(&player.audioHandler()->player(), &platform::IMediaPlayer::positionChanged, [&](qint64 ms) { measure.position(ms); });
    return switchEvery(switchSeconds, switches, measure, QStringLiteral("service"), [&] {
        stations.setCurrentChannelIndex((stations.currentChannelIndex() + 1) % 3);
        toolkit::fireAndForget(player.onStationChange(), QStringLiteral("bench"));
    });
}

int runBareSwitches(const QString &configPath, int switches, int switchSeconds, const QStringList &mediaOptions)
{
    SwitchMeasure measure;
    std::vector<QByteArray> storage;
    std::vector<const char *> argv;
    for (const QString &a : kEngineArguments) {
        storage.push_back(a.toUtf8());
        argv.push_back(storage.back().constData());
    }
    libvlc_instance_t *instance = libvlc_new(static_cast<int>(argv.size()), argv.data());
    libvlc_media_player_t *player = libvlc_media_player_new(instance);
    // Positions come on libVLC's thread; they are measured on this one, in order.
    libvlc_event_attach(
        libvlc_media_player_event_manager(player), libvlc_MediaPlayerTimeChanged,
        [](const libvlc_event_t *event, void *data) {
            const qint64 ms = event->u.media_player_time_changed.new_time;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [data, ms] { static_cast<SwitchMeasure *>(data)->position(ms); },
                Qt::QueuedConnection);
        },
        &measure);
    libvlc_event_attach(
        libvlc_media_player_event_manager(player), libvlc_MediaPlayerBuffering,
        [](const libvlc_event_t *event, void *data) {
            if (event->u.media_player_buffering.new_cache < 100)
                return;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [data] { static_cast<SwitchMeasure *>(data)->audioStarted(); }, Qt::QueuedConnection);
        },
        &measure);
    int channel = 0;
    const auto open = [&] {
        libvlc_media_t *media = libvlc_media_new_location(instance, channelUrl(configPath, channel).toUtf8().constData());
        for (const QString &option : mediaOptions)
            libvlc_media_add_option(media, option.toUtf8().constData());
        libvlc_media_player_set_media(player, media);
        libvlc_media_release(media);
        libvlc_media_player_play(player);
    };
    measure.switched(0);
    open();
    const int code = switchEvery(switchSeconds, switches, measure, QStringLiteral("bare libVLC"), [&] {
        channel = (channel + 1) % 3;
        libvlc_media_player_stop(player);
        open();
    });
    libvlc_media_player_stop(player);
    libvlc_media_player_release(player);
    libvlc_release(instance);
    return code;
}

int runService(const QString &configPath, int seconds)
{
    ServiceSide service(configPath);
    PlayerProvider &player = service.player;
    Measure measure(QStringLiteral("service"));
    measure.started();
    toolkit::fireAndForget(player.play(), QStringLiteral("bench")); // before init: initialises and plays the current station
    // play() has made the audio handler before it first waits, and positions reach the UI
    // thread only through the event loop: listening now misses none of them.
    if (!player.audioHandler()) {
        std::fprintf(stderr, "bench_playback: the player has no audio handler after play\n");
        return 1;
    }
    QObject::connect(&player.audioHandler()->player(), &platform::IMediaPlayer::positionChanged, [&](qint64 ms) { measure.position(ms); });
    QTimer::singleShot(seconds * 1000, [&] {
        measure.finish(player.position().count());
        QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}

int runBare(const QString &configPath, int seconds, const QStringList &mediaOptions)
{
    const QString url = platform::AppConfig::join(platform::AppConfig::loadFile(configPath).streamHost,
                                                  QStringLiteral("/vav939/_definst_/vav939.stream/playlist.m3u8"))
                            .toString();
    Measure measure(QStringLiteral("bare libVLC"));
    measure.started();
    std::vector<QByteArray> storage;
    std::vector<const char *> argv;
    for (const QString &a : kEngineArguments) {
        storage.push_back(a.toUtf8());
        argv.push_back(storage.back().constData());
    }
    libvlc_instance_t *instance = libvlc_new(static_cast<int>(argv.size()), argv.data());
    libvlc_media_t *media = libvlc_media_new_location(instance, url.toUtf8().constData());
    for (const QString &option : mediaOptions)
        libvlc_media_add_option(media, option.toUtf8().constData());
    libvlc_media_player_t *player = libvlc_media_player_new_from_media(media);
    libvlc_media_release(media);
    libvlc_event_attach(
        libvlc_media_player_event_manager(player), libvlc_MediaPlayerTimeChanged,
        [](const libvlc_event_t *event, void *data) { static_cast<Measure *>(data)->position(event->u.media_player_time_changed.new_time); },
        &measure);
    libvlc_media_player_play(player);
    QTimer::singleShot(seconds * 1000, [&] {
        measure.finish(libvlc_media_player_get_time(player));
        QCoreApplication::quit();
    });
    const int code = QCoreApplication::exec();
    libvlc_media_player_stop(player);
    libvlc_media_player_release(player);
    libvlc_release(instance);
    return code;
}

QList<qint64> millisecondsOf(const QJsonValue &list)
{
    QList<qint64> times;
    for (const QJsonValue &t : list.toArray())
        times.append(t.toInteger());
    return times;
}

QList<qint64> sortedOf(QList<qint64> times)
{
    std::sort(times.begin(), times.end());
    return times;
}

QJsonObject runChild(const QString &side, const QString &configPath, int seconds, const QStringList &more = {})
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--child"), side, QStringLiteral("--config"),
                                                                     configPath, QStringLiteral("--seconds"), QString::number(seconds)}
                                                             + more);
    child.waitForFinished(seconds * 1000 + 60000);
    const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QJsonObject result = QJsonDocument::fromJson(*it).object();
        if (!result.isEmpty())
            return result;
    }
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchCommandLine line(QStringLiteral("bench_playback"),
                          {BenchCommandLine::numeric(QStringLiteral("--seconds")),
                           BenchCommandLine::numeric(QStringLiteral("--rounds")),
                           BenchCommandLine::numeric(QStringLiteral("--switches")),
                           BenchCommandLine::numeric(QStringLiteral("--switch-seconds")),
                           BenchCommandLine::text(QStringLiteral("--bare-media-option"), QStringLiteral("OPTION")).repeated(),
                           BenchCommandLine::text(QStringLiteral("--only"), QStringLiteral("service|bare")),
                           // A side played in a child process of its own, with the stand-in's configuration.
                           BenchCommandLine::text(QStringLiteral("--child"), QStringLiteral("SIDE")).forChildren(),
                           BenchCommandLine::text(QStringLiteral("--config"), QStringLiteral("FILE")).forChildren()},
                          true);
    if (const std::optional<int> exitCode = readBenchArguments(line, app.arguments()))
        return *exitCode;
    const int seconds = std::max(1, line.number(QStringLiteral("--seconds"), 30));
    const int switches = line.number(QStringLiteral("--switches"), 9);
    const int switchSeconds = std::max(1, line.number(QStringLiteral("--switch-seconds"), 6));
    const QStringList mediaOptions = line.values(QStringLiteral("--bare-media-option"));
    const QString only = line.value(QStringLiteral("--only"));
    if (!only.isEmpty() && only != QLatin1String("service") && only != QLatin1String("bare")) {
        QTextStream(stderr) << "--only takes service or bare, not \"" << only << "\"\n"
                            << line.usage() << Qt::endl;
        return 2;
    }
    if (line.isSet(QStringLiteral("--child"))) {
        const QString side = line.value(QStringLiteral("--child"));
        const QString config = line.value(QStringLiteral("--config"));
        if (side == QLatin1String("service-switches"))
            return runServiceSwitches(config, switches, switchSeconds);
        if (side == QLatin1String("bare-switches"))
            return runBareSwitches(config, switches, switchSeconds, mediaOptions);
        return side == QLatin1String("service") ? runService(config, seconds) : runBare(config, seconds, mediaOptions);
    }
    const int rounds = std::max(1, line.number(QStringLiteral("--rounds"), 1));
    const QStringList &standinOptions = line.passedOn();

    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("standin.json"));
    QProcess standin;
    standin.setStandardOutputFile(QProcess::nullDevice());
    standin.start(QStringLiteral(DOD_STANDIN_BINARY), QStringList{QStringLiteral("--write-config"), config} + standinOptions);
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(config) && waited.elapsed() < 10000)
        standin.waitForFinished(50);
    if (!QFile::exists(config)) {
        std::fprintf(stderr, "bench_playback: the stand-in did not start\n");
        return 1;
    }

    QTextStream out(stdout);
    out << "playing the stand-in's live stream for " << seconds << " s per side, " << rounds << " round(s)";
    if (!standinOptions.isEmpty())
        out << ", stand-in options: " << standinOptions.join(QLatin1Char(' '));
    out << Qt::endl;
    double sums[2][4] = {};
    QStringList bareOptions;
    for (const QString &mediaOption : mediaOptions)
        bareOptions << QStringLiteral("--bare-media-option") << mediaOption;
    if (!mediaOptions.isEmpty())
        out << "bare side with " << mediaOptions.join(QLatin1Char(' ')) << Qt::endl;
    for (int round = 0; round < rounds; ++round) {
        const QJsonObject results[2] = {runChild(QStringLiteral("service"), config, seconds),
                                        runChild(QStringLiteral("bare"), config, seconds, bareOptions)};
        for (int side = 0; side < 2; ++side) {
            const QJsonObject &r = results[side];
            // The CPU time as a share of the span the side really played.
            const double cpuShare = r.value(QStringLiteral("cpuMs")).toDouble() / std::max(1.0, r.value(QStringLiteral("elapsedMs")).toDouble());
            const qint64 playingMs = r.value(QStringLiteral("playingMs")).toInteger();
            const qint64 frozenMs = r.value(QStringLiteral("frozenMs")).toInteger();
            out << QStringLiteral("%1: first advance %2 ms, CPU %3 ms (%4 % of one core), peak memory %5 KiB (%6 KiB more than "
                                  "before play), position at the end %7 ms; played %8")
                       .arg(r.value(QStringLiteral("side")).toString(), -12)
                       .arg(r.value(QStringLiteral("firstAdvanceMs")).toInteger())
                       .arg(r.value(QStringLiteral("cpuMs")).toInteger())
                       .arg(100.0 * cpuShare, 0, 'f', 2)
                       .arg(r.value(QStringLiteral("peakRssKb")).toInteger())
                       .arg(r.value(QStringLiteral("growthKb")).toInteger())
                       .arg(r.value(QStringLiteral("lastPositionMs")).toInteger())
                       .arg(r.value(QStringLiteral("window")).toString())
                << Qt::endl;
            out << QStringLiteral("%1: freezes over 1.5 s: %2, frozen %3 ms of %4 ms played (%5 %)")
                       .arg(r.value(QStringLiteral("side")).toString(), -12)
                       .arg(r.value(QStringLiteral("freezes")).toInt())
                       .arg(frozenMs)
                       .arg(playingMs)
                       .arg(playingMs > 0 ? 100.0 * frozenMs / playingMs : 0.0, 0, 'f', 1)
                << Qt::endl;
            sums[side][0] += r.value(QStringLiteral("firstAdvanceMs")).toDouble();
            sums[side][1] += cpuShare;
            sums[side][2] += r.value(QStringLiteral("peakRssKb")).toDouble();
            sums[side][3] += r.value(QStringLiteral("growthKb")).toDouble();
        }
    }
    const auto ratio = [&](int measure) { return sums[1][measure] > 0 ? sums[0][measure] / sums[1][measure] : 0.0; };
    out << QStringLiteral("service / bare libVLC: first advance %1, CPU time %2, peak memory %3 (growth while playing %4)")
               .arg(ratio(0), 0, 'f', 3)
               .arg(ratio(1), 0, 'f', 3)
               .arg(ratio(2), 0, 'f', 3)
               .arg(ratio(3), 0, 'f', 3)
        << Qt::endl;
    if (switches > 0) {
        out << switches << " channel switches per side, one every " << switchSeconds << " s" << Qt::endl;
        QStringList more{QStringLiteral("--switches"), QString::number(switches), QStringLiteral("--switch-seconds"),
                         QString::number(switchSeconds)};
        for (const QString &mediaOption : mediaOptions)
            more << QStringLiteral("--bare-media-option") << mediaOption;
        if (!mediaOptions.isEmpty())
            out << "bare side with " << mediaOptions.join(QLatin1Char(' ')) << Qt::endl;
        const int childSeconds = (switches + 1) * switchSeconds;
        for (const QString &side : {QStringLiteral("service-switches"), QStringLiteral("bare-switches")}) {
            if (!only.isEmpty() && !side.startsWith(only))
                continue;
            const QJsonObject r = runChild(side, config, childSeconds, more);
            // The first time of each list is the start, not a switch.
            const QList<qint64> times = millisecondsOf(r.value(QStringLiteral("switchMs")));
            const QList<qint64> switched = times.mid(1);
            const QList<qint64> sorted = sortedOf(switched);
            QStringList texts;
            for (qint64 t : switched)
                texts.append(QString::number(t));
            out << QStringLiteral("%1: start %2 ms; switch to first advance: median %3 ms, max %4 ms (%5 of %6 switches heard: %7); "
                                  "stalls %8; switched for %9")
                       .arg(r.value(QStringLiteral("side")).toString(), -12)
                       .arg(times.value(0, -1))
                       .arg(sorted.isEmpty() ? -1 : sorted.at(sorted.size() / 2))
                       .arg(sorted.isEmpty() ? -1 : sorted.last())
                       .arg(switched.size())
                       .arg(switches)
                       .arg(texts.join(QLatin1Char(' ')))
                       .arg(r.value(QStringLiteral("stalls")).toInt())
                       .arg(r.value(QStringLiteral("window")).toString())
                << Qt::endl;
            const QList<qint64> audio = sortedOf(millisecondsOf(r.value(QStringLiteral("audioMs"))).mid(1));
            if (!audio.isEmpty())
                out << QStringLiteral("%1: switch to the new stream's audio (buffered, clock started): median %2 ms, max %3 ms")
                           .arg(r.value(QStringLiteral("side")).toString(), -12)
                           .arg(audio.at(audio.size() / 2))
                           .arg(audio.last())
                    << Qt::endl;
        }
    }
    standin.kill();
    standin.waitForFinished(5000);
    return 0;
}
