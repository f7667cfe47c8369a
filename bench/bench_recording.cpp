// Recording benchmark: how much of the time recorded a recording of the stand-in's live stream
// holds, through the application's audio handler (playing and recording, as the listener
// does), through a bare libVLC player with the stream-output chain the application once
// recorded with, and through ffmpeg; and the process's memory, threads and descriptors after
// each of several recordings in a row on the application's side. Run it against a stream
// that breaks (-- --faults media=break-5) to see what each loses at the breaks.
//
//   bench_recording [--seconds N] [--recordings N] [--only service|bare|ffmpeg] [-- STANDIN_OPTIONS...]
//
// The application's file is cut to the time recorded, as the application does; the bare
// libVLC and ffmpeg files are not, and start with what they buffered at once (about 15 s of
// the playlist's end): their figures are read against a run without breaks.
#include "app/desktop/desktop_audio_handler.h"
#include "app/desktop/desktop_file_manager.h"
#include "app/managers/manager_connectivity.h"
#include "bench/bench_args.h"
#include "bench/bench_clock.h"
#include "platform/app_config.h"
#include "platform/media_engine/media_workers.h"
#include "platform/media_engine/vlc_media_engine.h"
#include "platform/platform_services.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <malloc.h>
#include <unistd.h>
#include <vlc/vlc.h>

#include <csignal>
#include <cstdio>

namespace {

QString liveUrl(const QString &configPath)
{
    return platform::AppConfig::join(platform::AppConfig::loadFile(configPath).streamHost,
                                     QStringLiteral("/vav939/_definst_/vav939.stream/playlist.m3u8"))
        .toString();
}

// What ffprobe reads as a file's length, in ms; -1 when it cannot.
qint64 fileMs(const QString &path)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                            QStringLiteral("format=duration"), QStringLiteral("-of"), QStringLiteral("csv=p=0"), path});
    // A probe that never started also lands here, since waitForFinished returns false for it as
    // well as for one still running after 30 s.
    if (!probe.waitForFinished(30000))
        return -1;
    bool ok = false;
    // The csv=p=0 output is the bare number and a newline, hence the trim. A length of 60.024 s
    // becomes 60024 ms; empty or non-numeric output leaves ok false and gives -1.
    const double seconds = probe.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? qRound64(seconds * 1000) : -1;
}

qint64 residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The second field of statm is the resident size in pages, not bytes. With pages of 4096 bytes
    // the factor is 4, so 25000 pages are 100000 KiB. A missing field reads as 0.
    return statm.readAll().split(' ').value(1).toLongLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

// What the allocator has handed out and not had back: resident memory that grows while this
// stays flat is the allocator keeping freed memory, not memory still in use.
qint64 inUseKb()
{
    const struct mallinfo2 info = mallinfo2();
    // Large blocks that malloc maps on their own are counted in hblkhd and not in uordblks, so
    // both are needed for the whole amount in use.
    return static_cast<qint64>((info.uordblks + info.hblkhd) / 1024);
}

int countIn(const QString &folder)
{
    // QDir::System matters for /proc/self/fd: its entries for sockets and pipes are links to no
    // existing file, which QDir leaves out without this filter.
    return static_cast<int>(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size());
}

// Writes one reading as compact JSON, which holds no line break, so runChild can split the child's
// output at newlines and parse each line by itself.
void print(const QJsonObject &line)
{
    std::printf("%s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
    // Standard output is a pipe in a child and therefore buffered in full; flushing hands each
    // reading over at once, so those already made survive if the child ends abnormally later.
    std::fflush(stdout);
}

// The application's side: the audio handler plays the live stream and records it several
// times in a row, a few seconds apart, each stop measured once its file is done.
int runService(const QString &configPath, int seconds, int recordings)
{
    platform::setConfig(platform::AppConfig::loadFile(configPath));
    // Declared before the objects that use it and so destroyed after them: the folder with the
    // preferences and recordings is removed only once the handler, file manager and engine are
    // gone.
    QTemporaryDir dir;
    platform::Preferences prefs{dir.filePath(QStringLiteral("preferences.json"))};
    platform::installPreferences(&prefs);
    platform::VlcMediaEngine engine{{QStringLiteral("--aout=adummy")}};
    ConnectivityManager connectivity{platform::connectivity()};
    // Set before the file manager is built and initialized, so that the recordings land in the
    // temporary folder and not among the user's documents.
    DesktopFileManager::setDocumentsFolderForTesting(dir.path());
    DesktopFileManager files;
    // QCoro::waitFor runs an event loop until the coroutine is done, so each of these steps has
    // finished before the next begins.
    QCoro::waitFor(files.initialize());
    QCoro::waitFor(connectivity.initialize());
    // Declared last so that it is destroyed first, while the engine, connectivity and file
    // managers it was given still exist.
    DesktopAudioHandler handler([] {}, engine, connectivity, files);
    QCoro::waitFor(handler.prepareAudioContent(liveUrl(configPath), true));
    // Playback gets five seconds before the first reading, so the baseline already contains a
    // playing stream and later growth can be set against recording.
    restFor(5000);
    // The key "before" is how main tells this baseline from the readings after each recording; it
    // carries no lengths.
    print({{QStringLiteral("before"), true}, {QStringLiteral("rssKb"), residentKb()}, {QStringLiteral("inUseKb"), inUseKb()}, {QStringLiteral("threads"), countIn(QStringLiteral("/proc/self/task"))}, {QStringLiteral("fds"), countIn(QStringLiteral("/proc/self/fd"))}});
    for (int i = 0; i < recordings; ++i) {
        const QString name = QStringLiteral("bench_%1").arg(i);
        QElapsedTimer recording;
        // The clock starts before startRecord and is read after stopRecord has finished, so
        // lastedMs includes both calls. With 60 s asked for, 200 ms to start and 100 ms to stop,
        // it is 60300.
        recording.start();
        const int started = QCoro::waitFor(handler.startRecord(name));
        restFor(seconds * 1000LL);
        QCoro::waitFor(handler.stopRecord());
        const qint64 lasted = recording.elapsed();
        restFor(2000); // the engine's threads of the recording end
        const QString path = QDir(files.savedRecordPath()).filePath(name + QStringLiteral(".mp3"));
        // Braced initializers are evaluated in order: fileMs runs ffprobe to its end before
        // memory, threads and descriptors are read, so the probe's own pipes are closed by then.
        print({{QStringLiteral("recording"), i + 1},
               {QStringLiteral("started"), started == DesktopAudioHandler::kRecordStarted},
               {QStringLiteral("lastedMs"), lasted},
               {QStringLiteral("fileMs"), fileMs(path)},
               {QStringLiteral("rssKb"), residentKb()},
               {QStringLiteral("inUseKb"), inUseKb()},
               {QStringLiteral("threads"), countIn(QStringLiteral("/proc/self/task"))},
               {QStringLiteral("fds"), countIn(QStringLiteral("/proc/self/fd"))}});
    }
    QCoro::waitFor(handler.stop());
    platform::MediaWorkers::waitForAll(std::chrono::seconds(10));
    // The installed pointer refers to the local prefs, so it has to be cleared before this
    // function returns, and after the workers have been waited for.
    platform::installPreferences(nullptr);
    return 0;
}

// A bare libVLC player that records with the stream-output chain alone, as the application
// did before its own recorder.
int runBare(const QString &configPath, const QString &output, int seconds)
{
    const char *arguments[] = {"--aout=adummy", "--no-sout-video", "--no-sout-spu"};
    // The count must match the number of entries in the arguments array.
    libvlc_instance_t *instance = libvlc_new(3, arguments);
    libvlc_media_t *media = libvlc_media_new_location(instance, liveUrl(configPath).toUtf8().constData());
    // The sound is transcoded to 128 kbit/s stereo MP3 and written as a raw stream. The
    // destination is quoted inside the chain so that the path is taken as one value.
    const QString chain = QStringLiteral(":sout=#transcode{vcodec=none,acodec=mp3,ab=128,channels=2,samplerate=44100}"
                                         ":std{access=file,mux=raw,dst=\"%1\"}")
                              .arg(output);
    // The option belongs to the media and is read when playback opens it, so it has to be added
    // before play.
    libvlc_media_add_option(media, chain.toUtf8().constData());
    libvlc_media_player_t *player = libvlc_media_player_new_from_media(media);
    // The player holds its own reference to the media, so this one can be given up at once.
    libvlc_media_release(media);
    QElapsedTimer recording;
    // Play returns before the stream is open, so the time spent connecting counts as time
    // recorded.
    recording.start();
    libvlc_media_player_play(player);
    restFor(seconds * 1000LL);
    libvlc_media_player_stop(player);
    const qint64 lasted = recording.elapsed();
    // Player first, then instance; only after both are released is the output file probed.
    libvlc_media_player_release(player);
    libvlc_release(instance);
    print({{QStringLiteral("lastedMs"), lasted}, {QStringLiteral("fileMs"), fileMs(output)}});
    return 0;
}

// ffmpeg from as far behind the playlist's end as libVLC starts, stopped as by Ctrl-C.
QJsonObject runFfmpeg(const QString &configPath, const QString &output, int seconds)
{
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer recording;
    recording.start();
    ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                                            QStringLiteral("-live_start_index"), QStringLiteral("-8"), QStringLiteral("-i"),
                                            liveUrl(configPath), QStringLiteral("-vn"), QStringLiteral("-c:a"), QStringLiteral("libmp3lame"),
                                            QStringLiteral("-b:a"), QStringLiteral("128k"), QStringLiteral("-ar"), QStringLiteral("44100"),
                                            QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-y"), output});
    // The wait counts from the launch, so ffmpeg's start-up and connecting are part of the
    // recorded time.
    restFor(seconds * 1000LL);
    ::kill(static_cast<pid_t>(ffmpeg.processId()), SIGINT);
    // On SIGINT ffmpeg ends its input and completes the file before it exits; probing earlier
    // could read an unfinished file.
    ffmpeg.waitForFinished(30000);
    // The elapsed time is taken before fileMs runs, so it includes ffmpeg's shutdown but not the
    // probe.
    return {{QStringLiteral("lastedMs"), recording.elapsed()}, {QStringLiteral("fileMs"), fileMs(output)}};
}

// Starts this same program again as a child, so each side's memory, threads and descriptors are
// those of a fresh process. Past the limit it returns the lines received so far, and the QProcess
// destructor kills a child still running.
QList<QJsonObject> runChild(const QStringList &arguments, int limitSeconds)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(limitSeconds * 1000);
    QList<QJsonObject> lines;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        // Text that is not a JSON object, including the empty piece after the last newline, parses
        // to an empty object and is dropped.
        if (!object.isEmpty())
            lines.append(object);
    }
    return lines;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchCommandLine line(QStringLiteral("bench_recording"),
                          {BenchCommandLine::numeric(QStringLiteral("--seconds")), BenchCommandLine::numeric(QStringLiteral("--recordings")),
                           BenchCommandLine::text(QStringLiteral("--only"), QStringLiteral("service|bare|ffmpeg")),
                           BenchCommandLine::text(QStringLiteral("--child"), QStringLiteral("SIDE")).forChildren(),
                           BenchCommandLine::text(QStringLiteral("--config"), QStringLiteral("FILE")).forChildren(),
                           BenchCommandLine::text(QStringLiteral("--output"), QStringLiteral("FILE")).forChildren()},
                          true);
    if (const std::optional<int> exitCode = readBenchArguments(line, app.arguments()))
        return *exitCode;
    // Raised to at least 1, so --seconds 0 records for one second; without the option it is 60.
    const int seconds = std::max(1, line.number(QStringLiteral("--seconds"), 60));
    const int recordings = std::max(1, line.number(QStringLiteral("--recordings"), 3));
    const QString only = line.value(QStringLiteral("--only"));
    // An empty value means no choice was made, and then all three sides run one after another.
    if (!only.isEmpty() && only != QLatin1String("service") && only != QLatin1String("bare") && only != QLatin1String("ffmpeg")) {
        QTextStream(stderr) << "--only takes service, bare or ffmpeg, not \"" << only << "\"\n"
                            << line.usage() << Qt::endl;
        return 2;
    }
    if (line.isSet(QStringLiteral("--child"))) {
        const QString config = line.value(QStringLiteral("--config"));
        if (line.value(QStringLiteral("--child")) == QLatin1String("bare"))
            return runBare(config, line.value(QStringLiteral("--output")), seconds);
        return runService(config, seconds, recordings);
    }

    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("standin.json"));
    QProcess standin;
    standin.setStandardOutputFile(QProcess::nullDevice());
    standin.start(QStringLiteral(DOD_STANDIN_BINARY), QStringList{QStringLiteral("--write-config"), config} + line.passedOn());
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(config) && waited.elapsed() < 10000)
        standin.waitForFinished(50);
    if (!QFile::exists(config)) {
        std::fprintf(stderr, "bench_recording: the stand-in did not start\n");
        return 1;
    }
    QTextStream out(stdout);
    out << "recording the stand-in's live stream for " << seconds << " s";
    if (!line.passedOn().isEmpty())
        out << ", stand-in options: " << line.passedOn().join(QLatin1Char(' '));
    out << Qt::endl;
    BenchWindow window;
    // The figure in brackets is file minus time recorded, so lost sound shows as negative: 60300
    // ms recorded and 59100 ms in the file give -1200. An unreadable file has length -1 and shows
    // a loss of the whole recording.
    const auto lengths = [&](const QString &side, const QJsonObject &r) {
        const qint64 lasted = r.value(QStringLiteral("lastedMs")).toInteger();
        const qint64 file = r.value(QStringLiteral("fileMs")).toInteger();
        out << QStringLiteral("%1: recorded %2 ms, the file holds %3 ms (%4 ms)")
                   .arg(side, -12)
                   .arg(lasted)
                   .arg(file)
                   .arg(file - lasted, 0, 10, QLatin1Char(' '))
            << Qt::endl;
    };
    if (only.isEmpty() || only == QLatin1String("service")) {
        const QStringList arguments{QStringLiteral("--child"), QStringLiteral("service"), QStringLiteral("--config"),
                                    config, QStringLiteral("--seconds"), QString::number(seconds),
                                    QStringLiteral("--recordings"), QString::number(recordings)};
        // Each recording gets a minute beyond its length and the child one more for setting up and
        // ending: with the defaults, 3 * (60 + 60) + 60 = 420 s.
        for (const QJsonObject &r : runChild(arguments, recordings * (seconds + 60) + 60)) {
            if (r.contains(QStringLiteral("before"))) {
                // The arguments fill the markers by number, not by position: the fourth one, the
                // memory in use, goes to %4 although that stands second in the text.
                out << QStringLiteral("service     : before recording: resident %1 KiB (in use %4 KiB), %2 threads, %3 descriptors")
                           .arg(r.value(QStringLiteral("rssKb")).toInteger())
                           .arg(r.value(QStringLiteral("threads")).toInt())
                           .arg(r.value(QStringLiteral("fds")).toInt())
                           .arg(r.value(QStringLiteral("inUseKb")).toInteger())
                    << Qt::endl;
                continue;
            }
            lengths(QStringLiteral("service %1").arg(r.value(QStringLiteral("recording")).toInt()), r);
            out << QStringLiteral("            : after its stop: resident %1 KiB (in use %4 KiB), %2 threads, %3 descriptors")
                       .arg(r.value(QStringLiteral("rssKb")).toInteger())
                       .arg(r.value(QStringLiteral("threads")).toInt())
                       .arg(r.value(QStringLiteral("fds")).toInt())
                       .arg(r.value(QStringLiteral("inUseKb")).toInteger())
                << Qt::endl;
        }
    }
    if (only.isEmpty() || only == QLatin1String("bare")) {
        const QStringList arguments{QStringLiteral("--child"), QStringLiteral("bare"), QStringLiteral("--config"), config,
                                    QStringLiteral("--seconds"), QString::number(seconds), QStringLiteral("--output"),
                                    dir.filePath(QStringLiteral("bare.mp3"))};
        for (const QJsonObject &r : runChild(arguments, seconds + 60))
            lengths(QStringLiteral("bare libVLC"), r);
    }
    // Needs no child of this program, because ffmpeg is a process of its own and only lengths are
    // compared for it.
    if (only.isEmpty() || only == QLatin1String("ffmpeg"))
        lengths(QStringLiteral("ffmpeg"), runFfmpeg(config, dir.filePath(QStringLiteral("ffmpeg.mp3")), seconds));
    window.end();
    out << "ran for " << window.text() << Qt::endl;
    standin.kill();
    standin.waitForFinished(5000);
    return 0;
}
