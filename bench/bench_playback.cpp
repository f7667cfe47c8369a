// Playback benchmark: the player service against a bare libVLC player on the same stand-in
// live stream. Each side plays in a process of its own, one after the other, and reports
// the time from play to the first advance of the position, and its CPU time and peak
// memory over 30 s of playing.
//
//   bench_playback [--seconds N] [--rounds N]
//
// The stand-in is started here; playback uses the dummy audio output.
#include "app/managers/manager_connectivity.h"
#include "bench/bench_args.h"
#include "app/managers/manager_player_provider.h"
#include "app/managers/manager_station.h"
#include "app/utils/logger.h"
#include "platform/app_config.h"
#include "platform/media_engine/vlc_media_engine.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <vlc/vlc.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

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
    }
    // A position seen, on any thread; the first one that differs from the first one seen
    // is the advance.
    void position(qint64 ms)
    {
        if (ms <= 0 || m_firstAdvanceMs >= 0)
            return;
        qint64 unset = -1;
        if (!m_firstPosition.compare_exchange_strong(unset, ms) && ms != m_firstPosition) {
            unset = -1;
            m_firstAdvanceMs.compare_exchange_strong(unset, m_clock.elapsed());
        }
    }
    void finish(qint64 lastPosition) const
    {
        const QJsonObject result{{QStringLiteral("side"), m_side},
                                 {QStringLiteral("firstAdvanceMs"), m_firstAdvanceMs.load()},
                                 {QStringLiteral("cpuMs"), cpuMs() - m_cpuAtStart},
                                 {QStringLiteral("peakRssKb"), peakRssKb()},
                                 {QStringLiteral("growthKb"), peakRssKb() - m_rssAtStart},
                                 {QStringLiteral("lastPositionMs"), lastPosition}};
        std::printf("%s\n", QJsonDocument(result).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
    }

private:
    QString m_side;
    QElapsedTimer m_clock;
    qint64 m_cpuAtStart = 0;
    qint64 m_rssAtStart = 0;
    std::atomic<qint64> m_firstPosition{-1};
    std::atomic<qint64> m_firstAdvanceMs{-1};
};

int runService(const QString &configPath, int seconds)
{
    platform::setConfig(platform::AppConfig::loadFile(configPath));
    QTemporaryDir dir;
    platform::Preferences prefs(dir.filePath(QStringLiteral("preferences.json")));
    platform::installPreferences(&prefs);
    platform::VlcMediaEngine engine(kEngineArguments);
    platform::installMediaEngine(&engine);
    ConnectivityManager connectivity(platform::connectivity());
    StationManager stations;
    PlayerProvider player(stations, connectivity);

    // What the application has done before anything plays: the connectivity service is
    // initialised and the internet has been probed once.
    QCoro::waitFor([](ConnectivityManager &c) -> QCoro::Task<void> {
        co_await c.initialize();
        co_await c.isConnectionSuccess();
    }(connectivity));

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
    const int code = QCoreApplication::exec();
    platform::installPreferences(nullptr);
    return code;
}

int runBare(const QString &configPath, int seconds)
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

QJsonObject runChild(const QString &side, const QString &configPath, int seconds)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), side, QStringLiteral("--config"), configPath,
                                                           QStringLiteral("--seconds"), QString::number(seconds)});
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
    const QStringList args = app.arguments();
    const auto option = [&](const QString &name, const QString &fallback) { return benchOption(args, name, fallback); };
    const int seconds = option(QStringLiteral("--seconds"), QStringLiteral("30")).toInt();
    if (args.contains(QStringLiteral("--child"))) {
        const QString side = option(QStringLiteral("--child"), {});
        const QString config = option(QStringLiteral("--config"), {});
        return side == QLatin1String("service") ? runService(config, seconds) : runBare(config, seconds);
    }
    const int rounds = option(QStringLiteral("--rounds"), QStringLiteral("1")).toInt();

    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("standin.json"));
    QProcess standin;
    standin.setStandardOutputFile(QProcess::nullDevice());
    standin.start(QStringLiteral(DOD_STANDIN_BINARY), {QStringLiteral("--write-config"), config});
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(config) && waited.elapsed() < 10000)
        standin.waitForFinished(50);
    if (!QFile::exists(config)) {
        std::fprintf(stderr, "bench_playback: the stand-in did not start\n");
        return 1;
    }

    QTextStream out(stdout);
    out << "playing the stand-in's live stream for " << seconds << " s per side, " << rounds << " round(s)" << Qt::endl;
    double sums[2][4] = {};
    for (int round = 0; round < rounds; ++round) {
        const QJsonObject results[2] = {runChild(QStringLiteral("service"), config, seconds),
                                        runChild(QStringLiteral("bare"), config, seconds)};
        for (int side = 0; side < 2; ++side) {
            const QJsonObject &r = results[side];
            out << QStringLiteral("%1: first advance %2 ms, CPU %3 ms, peak memory %4 KiB (%5 KiB more than before play), "
                                  "position at the end %6 ms")
                       .arg(r.value(QStringLiteral("side")).toString(), -12)
                       .arg(r.value(QStringLiteral("firstAdvanceMs")).toInteger())
                       .arg(r.value(QStringLiteral("cpuMs")).toInteger())
                       .arg(r.value(QStringLiteral("peakRssKb")).toInteger())
                       .arg(r.value(QStringLiteral("growthKb")).toInteger())
                       .arg(r.value(QStringLiteral("lastPositionMs")).toInteger())
                << Qt::endl;
            sums[side][0] += r.value(QStringLiteral("firstAdvanceMs")).toDouble();
            sums[side][1] += r.value(QStringLiteral("cpuMs")).toDouble();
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
    standin.kill();
    standin.waitForFinished(5000);
    return 0;
}
