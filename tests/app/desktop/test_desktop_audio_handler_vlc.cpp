// The audio handler on the real libVLC engine against the stand-in's live streams and
// podcasts, with the dummy audio output. Playback needs wall time: the waits are generous,
// for a loaded machine, and these tests are kept few; the handler's timing rules are tested
// on virtual time with the fake engine.
#include "app/desktop/desktop_audio_handler.h"
#include "app/desktop/desktop_file_manager.h"
#include "app/managers/manager_connectivity.h"
#include "app/managers/station_info.h"
#include "platform/media_engine/media_workers.h"
#include "platform/media_engine/vlc_instance.h"
#include "platform/media_engine/vlc_media_engine.h"
#include "platform/media_engine/vlc_media_player.h"
#include "platform/platform_services.h"
#include "testkit/fake_http_server.h"
#include "tests/support/fake_connectivity.h"
#include "tests/support/standin_process.h"
#include "tests/support/test_config.h"
#include "tests/support/test_helpers.h"
#include "toolkit/fire_and_forget.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibrary>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

using namespace std::chrono_literals;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

constexpr int kPlaybackWaitMs = 60000;

class VlcAgainstStandin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString configPath = dir.filePath(QStringLiteral("standin.json"));
        ASSERT_TRUE(standin.start(QStringLiteral(DOD_STANDIN_BINARY), configPath, standinOptions));
        podcastOrigin = QRegularExpression(QStringLiteral("podcast on (\\S+)")).match(QString::fromUtf8(standin.output())).captured(1);
        config = std::make_unique<testing_support::ScopedConfig>(platform::AppConfig::loadFile(configPath));
        resetStationInfosForTesting(); // the streams of this stand-in

        platform::installPreferences(&prefs);
        runTask(connectivity.initialize());
        DesktopFileManager::setDocumentsFolderForTesting(documents.path());
        runTask(files.initialize());
        handler = std::make_unique<DesktopAudioHandler>([] {}, engine, connectivity, files);
    }
    void TearDown() override
    {
        handler.reset();
        EXPECT_TRUE(platform::MediaWorkers::waitForAll(std::chrono::seconds(10))) << "a player did not stop";
        DesktopFileManager::setDocumentsFolderForTesting(std::nullopt);
        platform::installPreferences(nullptr);
    }

    int standinRequests(const QString &fragment) { return QString::fromUtf8(standin.output()).count(fragment); }
    QString liveUrl() const { return STATION_INFOS().at(0).stationInfoDetails.at(0).streamingUrl; }

    // Waits until the position has moved on by at least ms from where it is first seen.
    bool positionAdvances(qint64 ms, const platform::IMediaPlayer *player = nullptr)
    {
        if (!player)
            player = &handler->player();
        qint64 first = -1;
        return waitUntil(
            [&] {
                const qint64 now = player->position();
                if (first < 0 && now > 0)
                    first = now;
                return first >= 0 && now >= first + ms;
            },
            kPlaybackWaitMs);
    }

    // What ffprobe reads of a file: its "format" and its first stream; empty without ffprobe.
    static std::pair<QJsonObject, QJsonObject> probe(const QString &path)
    {
        if (!QFileInfo(QStringLiteral(DOD_FFPROBE)).isExecutable())
            return {};
        QProcess process;
        process.start(QStringLiteral(DOD_FFPROBE), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-of"), QStringLiteral("json"),
                                                    QStringLiteral("-show_format"), QStringLiteral("-show_streams"), path});
        if (!process.waitForFinished(testing_support::scaledLimitMs(30000)))
            return {};
        const QJsonObject info = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
        return {info.value(QStringLiteral("format")).toObject(), info.value(QStringLiteral("streams")).toArray().first().toObject()};
    }
    // The live segments requested in the stand-in's output, in order. Their numbers count the
    // stream's two-second segments on the wall clock: segment n starts at n * 2 s.
    static QList<qint64> segmentsRequested(const QString &output)
    {
        static const QRegularExpression segment(QStringLiteral("vav939\\.stream/media_(\\d+)\\.ts"));
        QList<qint64> numbers;
        for (const QRegularExpressionMatch &match : segment.globalMatch(output))
            numbers.append(match.captured(1).toLongLong());
        return numbers;
    }

    QStringList standinOptions; // set before SetUp
    QTemporaryDir dir;
    // A Documents folder whose path holds a blank and a quote, as a listener's may.
    QTemporaryDir documents{QDir::tempPath() + QStringLiteral("/dod o'brien \"docs\" XXXXXX")};
    testing_support::StandinProcess standin;
    QString podcastOrigin;
    std::unique_ptr<testing_support::ScopedConfig> config;
    platform::Preferences prefs{dir.filePath(QStringLiteral("preferences.json"))};
    fakes::FakeConnectivity network{platform::ConnectivityKind::ethernet};
    ConnectivityManager connectivity{network};
    DesktopFileManager files;
    platform::VlcMediaEngine engine{{QStringLiteral("--aout=adummy")}};
    std::unique_ptr<DesktopAudioHandler> handler;
};

TEST_F(VlcAgainstStandin, LiveRadioPlaysAndPlayAfterPauseReopensTheStream)
{
    runTask(handler->prepareAudioContent(liveUrl(), true));
    ASSERT_TRUE(positionAdvances(2000));
    EXPECT_EQ(handler->processingState(), PlayerProcessingState::ready);
    EXPECT_EQ(handler->duration(), DesktopAudioHandler::kLiveStreamDuration); // a 30 s window

    runTask(handler->pause());
    EXPECT_FALSE(handler->player().playbackState().playing);
    const int playlistLoads = standinRequests(QStringLiteral("vav939.stream/playlist.m3u8"));
    runTask(handler->play());
    ASSERT_TRUE(waitUntil([&] { return standinRequests(QStringLiteral("vav939.stream/playlist.m3u8")) > playlistLoads; }, kPlaybackWaitMs));
    EXPECT_TRUE(positionAdvances(2000));
}

TEST_F(VlcAgainstStandin, ASeekIntoTheTimeShiftWindowLandsThere)
{
    runTask(handler->prepareAudioContent(liveUrl() + QStringLiteral("?DVR"), true));
    ASSERT_TRUE(waitUntil([&] { return handler->player().playbackState().seekable && handler->duration() > 1h; }, kPlaybackWaitMs));
    const qint64 window = handler->duration().count();
    EXPECT_NEAR(window, 9000000, 10000);

    const qint64 target = window - 10 * 60 * 1000; // ten minutes behind the end
    runTask(handler->seek(std::chrono::milliseconds(target)));
    ASSERT_TRUE(waitUntil([&] { return std::abs(handler->position().count() - target) < 15000; }, kPlaybackWaitMs))
        << handler->position().count();
    EXPECT_TRUE(positionAdvances(2000));
    EXPECT_LT(std::abs(handler->position().count() - target), 60000);
}

TEST_F(VlcAgainstStandin, ARecordingOfAFewSecondsIsAnMp3File)
{
    // A recording of the same second is there already: this one is numbered and leaves it be.
    const QDir folder(files.savedRecordPath());
    QFile earlier(folder.filePath(QStringLiteral("밤의 _음악_ _편지__20261214220000.mp3")));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    runTask(handler->prepareAudioContent(liveUrl(), true));
    ASSERT_EQ(runTask(handler->startRecord(QStringLiteral("밤의 '음악' {편지}_20261214220000"))), 0);
    const QString path = folder.filePath(QStringLiteral("밤의 _음악_ _편지__20261214220000 (2).mp3"));
    ASSERT_TRUE(positionAdvances(3000)); // the file is cut to the time recorded
    runTask(handler->stopRecord());
    EXPECT_FALSE(handler->isRecording());
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier"));

    if (!QFileInfo(QStringLiteral(DOD_FFPROBE)).isExecutable())
        GTEST_SKIP() << "ffprobe is not installed";
    const auto [format, stream] = probe(path);
    EXPECT_EQ(format.value(QStringLiteral("format_name")).toString(), QStringLiteral("mp3"));
    EXPECT_GT(format.value(QStringLiteral("duration")).toString().toDouble(), 2.0);
    EXPECT_EQ(stream.value(QStringLiteral("codec_name")).toString(), QStringLiteral("mp3"));
    EXPECT_EQ(stream.value(QStringLiteral("sample_rate")).toString(), QStringLiteral("44100"));
}

TEST_F(VlcAgainstStandin, ARecordingEndsWithItsSourceAndAFileWithoutAudioIsRemoved)
{
    QStringList ended;
    QObject::connect(handler.get(), &DesktopAudioHandler::recordingEnded, [&](const QString &reason) { ended.append(reason); });
    const QDir folder(files.savedRecordPath());

    // An episode records faster than it plays, and the recording ends with it. A long
    // programme name keeps its time stamp and still makes a name the file system takes.
    runTask(handler->prepareAudioContent(podcastOrigin + QStringLiteral("/podcast/11003/30001.mp3"), false));
    ASSERT_EQ(runTask(handler->startRecord(QString(120, QChar(0xAC00)) + QStringLiteral("_20261214220000"))), 0);
    // The end is told once the engine has closed the file.
    ASSERT_TRUE(waitUntil([&] { return !ended.isEmpty(); }, kPlaybackWaitMs));
    EXPECT_FALSE(handler->isRecording());
    EXPECT_EQ(ended, QStringList{QStringLiteral("the source ended")});
    const QFileInfoList recorded = folder.entryInfoList(QDir::Files);
    ASSERT_EQ(recorded.size(), 1);
    EXPECT_TRUE(recorded.first().fileName().endsWith(QStringLiteral("_20261214220000.mp3"))) << recorded.first().fileName().toStdString();
    EXPECT_GT(recorded.first().size(), 1000000); // 75 s at 128 kbit/s

    // A source that cannot be reached records nothing, and leaves no file behind: the start
    // says so.
    runTask(handler->prepareAudioContent(QStringLiteral("http://127.0.0.1:%1/gone.m3u8").arg(fakes::FakeHttpServer::closedPort()), true));
    EXPECT_EQ(runTask(handler->startRecord(QStringLiteral("없음_20261214220000"))), DesktopAudioHandler::kRecordFailed);
    EXPECT_FALSE(handler->isRecording());
    EXPECT_TRUE(waitUntil([&] { return folder.entryInfoList(QDir::Files) == recorded; })) << "the empty file stays";
    EXPECT_EQ(ended.size(), 1);
}

// A stop that comes a moment after the press of record, as the second press of a double click
// did once the start was quick, leaves no file: a fraction of a second is no recording.
TEST_F(VlcAgainstStandin, ARecordingStoppedAMomentAfterItsStartLeavesNoFile)
{
    runTask(handler->prepareAudioContent(liveUrl(), true));
    ASSERT_TRUE(positionAdvances(1000));
    const QDir folder(files.savedRecordPath());
    QElapsedTimer sincePress;
    sincePress.start();
    std::optional<int> answer;
    toolkit::fireAndForget(
        [](DesktopAudioHandler &recording, std::optional<int> &started) -> QCoro::Task<void> {
            started = co_await recording.startRecord(QStringLiteral("순간_20261214220000"));
        }(*handler, answer),
        QStringLiteral("test"));
    ASSERT_TRUE(waitUntil([&] { return sincePress.elapsed() >= 130; }));
    runTask(handler->stopRecord());
    EXPECT_FALSE(handler->isRecording());
    EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(folder.entryList(QDir::Files).isEmpty()) << folder.entryList(QDir::Files).join(QLatin1Char(' ')).toStdString();
}

TEST_F(VlcAgainstStandin, EveryOpeningOfASourceThatCannotBeReachedReportsItsFailure)
{
    // On its own thread libVLC gives up on such a source long before the thread of its player
    // takes the news, by which time the engine reads "ended": what is reported is the failure
    // its events carried.
    platform::VlcMediaPlayer player(5, engine.baseArguments() + QStringList{QStringLiteral("--no-video")});
    int failures = 0;
    int completions = 0;
    QObject::connect(&player, &platform::IMediaPlayer::playbackStateChanged, [&](platform::MediaPlaybackState state) {
        failures += state.failed ? 1 : 0;
        completions += state.completed ? 1 : 0;
    });
    const auto gone = platform::MediaSource::network(QStringLiteral("http://127.0.0.1:%1/gone.m3u8").arg(fakes::FakeHttpServer::closedPort()));
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        player.open(gone);
        // The thread is busy until the engine has given up, so all of its news of this opening
        // arrives folded into one: the same failure as the time before.
        QElapsedTimer busy;
        busy.start();
        while (!player.playbackState().failed && busy.elapsed() < testing_support::scaledWaitMs(10000))
            QThread::yieldCurrentThread();
        ASSERT_TRUE(player.playbackState().failed);
        EXPECT_TRUE(waitUntil([&] { return failures == attempt; }, 10000)) << failures << " failures reported";
    }
    EXPECT_EQ(completions, 0);
}

TEST_F(VlcAgainstStandin, AnAddressThatIsRefusedOrNotFoundFailsWithinThreeSeconds)
{
    fakes::FakeHttpServer notFound;
    ASSERT_TRUE(notFound.listen());
    const QStringList addresses{QStringLiteral("http://127.0.0.1:%1/video.mp4").arg(fakes::FakeHttpServer::closedPort()),
                                notFound.origin().toString() + QStringLiteral("/video.mp4")};
    for (const QString &address : addresses) {
        SCOPED_TRACE(address.toStdString());
        std::unique_ptr<platform::IMediaPlayer> player = engine.createPlayer(6, {});
        std::optional<platform::MediaPlaybackState> outcome;
        QObject::connect(player.get(), &platform::IMediaPlayer::playbackStateChanged, [&](platform::MediaPlaybackState state) {
            if (!outcome && (state.failed || state.completed))
                outcome = state;
        });
        QElapsedTimer sinceOpen;
        sinceOpen.start();
        player->open(platform::MediaSource::network(address));
        ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }, 3000));
        EXPECT_TRUE(outcome->failed);
        EXPECT_FALSE(outcome->completed);
        EXPECT_FALSE(player->errorText().isEmpty());
        EXPECT_LT(sinceOpen.elapsed(), testing_support::scaledWaitMs(3000));
    }
}

TEST_F(VlcAgainstStandin, ARecorderSaysWhenItsFileCannotBeCreatedOrWritten)
{
    // As root, permission bits stop no write: a path under a regular file cannot be created,
    // as in a folder that cannot be written, and every write to /dev/full fails as on a full disk.
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const struct
    {
        const char *what;
        QString output;
        QString says;
    } cases[] = {
        {"a folder that cannot be written", dir.filePath(QStringLiteral("plain/a.mp3")), QStringLiteral("Not a directory")},
        {"a full disk", QStringLiteral("/dev/full"), QStringLiteral("No space left on device")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<platform::IMediaRecorder> recorder = engine.createRecorder(0, platform::MediaSource::network(liveUrl()), c.output);
        std::optional<std::pair<QString, bool>> ended;
        QObject::connect(recorder.get(), &platform::IMediaRecorder::ended,
                         [&](const QString &reason, bool outputFailed) { ended.emplace(reason, outputFailed); });
        ASSERT_TRUE(recorder->start());
        ASSERT_TRUE(waitUntil([&] { return ended.has_value(); }, kPlaybackWaitMs));
        EXPECT_TRUE(ended->second);
        EXPECT_TRUE(ended->first.contains(c.says)) << ended->first.toStdString();
    }

    // Through the handler: a recording whose file cannot be created does not start. (A name
    // that is taken is not used; here the recordings folder leads where no file can be made.)
    runTask(handler->prepareAudioContent(liveUrl(), true));
    const QString folder = files.savedRecordPath();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc"), folder));
    const auto unlink = qScopeGuard([&] { QFile::remove(folder); });
    EXPECT_EQ(runTask(handler->startRecord(QStringLiteral("막힘_20261214220000"))), DesktopAudioHandler::kRecordFailed);
    EXPECT_FALSE(handler->isRecording());
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("막힘_20261214220000.mp3"))));
}

TEST_F(VlcAgainstStandin, ALiveRecordingStartsWhereTheListenerIsAndLastsAsLongAsItWasRecorded)
{
    const qint64 opened = QDateTime::currentMSecsSinceEpoch();
    runTask(handler->prepareAudioContent(liveUrl(), true));
    ASSERT_TRUE(waitUntil([&] { return handler->player().position() > 0; }, kPlaybackWaitMs));
    const qint64 audible = QDateTime::currentMSecsSinceEpoch();
    ASSERT_TRUE(positionAdvances(3000));

    const QString before = QString::fromUtf8(standin.output());
    const qint64 pressed = QDateTime::currentMSecsSinceEpoch();
    ASSERT_EQ(runTask(handler->startRecord(QStringLiteral("기록_20261214220000"))), DesktopAudioHandler::kRecordStarted);
    ASSERT_TRUE(positionAdvances(8000)); // the listener hears eight seconds more
    runTask(handler->stopRecord());
    const qint64 lasted = QDateTime::currentMSecsSinceEpoch() - pressed;

    // The player started hearing its first segment when its audio began; the recorder's
    // first segment is the oldest one asked for after the press.
    const QList<qint64> played = segmentsRequested(before);
    const QList<qint64> recorded = segmentsRequested(QString::fromUtf8(standin.output()).mid(before.size()));
    ASSERT_FALSE(played.isEmpty());
    ASSERT_FALSE(recorded.isEmpty());
    const qint64 heardAtPress = played.first() * 2000 + (pressed - audible);
    const qint64 recordingStarts = *std::min_element(recorded.begin(), recorded.end()) * 2000;
    // Both start at the same distance from the stream's newest segment, each counted from a
    // segment's start: they meet within one segment, beside the player's own start-up time.
    EXPECT_LE(std::abs(recordingStarts - heardAtPress), 2000 + (audible - opened))
        << "the recording starts " << recordingStarts - heardAtPress << " ms after what was heard";

    if (!QFileInfo(QStringLiteral(DOD_FFPROBE)).isExecutable())
        GTEST_SKIP() << "ffprobe is not installed";
    const QString path = QDir(files.savedRecordPath()).filePath(QStringLiteral("기록_20261214220000.mp3"));
    const double seconds = probe(path).first.value(QStringLiteral("duration")).toString().toDouble();
    EXPECT_NEAR(seconds * 1000, lasted, 2000) << "recorded for " << lasted << " ms";
}

// A live stream that breaks (a discontinuity, and its time stamps starting again) is recorded
// whole: the file holds as long as the recording lasted, whether the stream breaks every 10 s,
// every 10 minutes (the stand-in's first break comes 8 s after the first request, after the
// time stamps of ten minutes) or never. The player plays on across the breaks meanwhile,
// without a freeze.
class VlcRecordingAcrossBreaks : public VlcAgainstStandin, public ::testing::WithParamInterface<const char *>
{
protected:
    VlcRecordingAcrossBreaks()
    {
        if (*GetParam())
            standinOptions = QStringList{QStringLiteral("--faults"), QString::fromLatin1(GetParam())};
    }
};

TEST_P(VlcRecordingAcrossBreaks, ARecordingHoldsEverySecondItLasted)
{
    if (!QFileInfo(QStringLiteral(DOD_FFPROBE)).isExecutable())
        GTEST_SKIP() << "ffprobe is not installed";
    testing_support::LogCapture log;
    runTask(handler->prepareAudioContent(liveUrl(), true));
    ASSERT_TRUE(positionAdvances(1000));
    // The player's longest standstill from here on: its position follows the stream's time
    // stamps, back to their start at each break, and moves on about every second.
    QElapsedTimer sinceMove;
    sinceMove.start();
    qint64 longestStillMs = 0;
    QObject::connect(&handler->player(), &platform::IMediaPlayer::positionChanged, [&] {
        longestStillMs = std::max(longestStillMs, sinceMove.restart());
    });
    QElapsedTimer recording;
    recording.start();
    ASSERT_EQ(runTask(handler->startRecord(QStringLiteral("끊김_20261214220000"))), DesktopAudioHandler::kRecordStarted);
    // Long enough for a break every 10 s to come at least once, and for the first break of
    // the rarer kind to have come.
    ASSERT_TRUE(waitUntil([&] { return recording.elapsed() >= 14000; }, 30000));
    runTask(handler->stopRecord());
    const qint64 lasted = recording.elapsed();
    longestStillMs = std::max(longestStillMs, sinceMove.elapsed());
    EXPECT_LT(longestStillMs, testing_support::scaledWaitMs(3000)) << "the player froze across a break";

    const QString path = QDir(files.savedRecordPath()).filePath(QStringLiteral("끊김_20261214220000.mp3"));
    const double seconds = probe(path).first.value(QStringLiteral("duration")).toString().toDouble();
    EXPECT_NEAR(seconds * 1000, lasted, 1000) << "recorded for " << lasted << " ms";
    EXPECT_EQ(log.count(QStringLiteral("of audio for the")), 0) << "no shortfall is told";
}

INSTANTIATE_TEST_SUITE_P(Breaks, VlcRecordingAcrossBreaks, ::testing::Values("", "media=break-5", "media=break-300"),
                         [](const ::testing::TestParamInfo<const char *> &param) {
                             const QString option = QString::fromLatin1(param.param);
                             return std::string(option.isEmpty()                       ? "NoBreaks"
                                                : option.endsWith(QLatin1String("-5")) ? "ABreakEvery10Seconds"
                                                                                       : "ABreakEvery10Minutes");
                         });

// The machine's clocks, with the wall clock set by the test as a network-time correction or a
// manual change sets it.
class SteppedWallClock final : public platform::IClock
{
public:
    qint64 nowMsecsSinceEpoch() const override { return m_machine.nowMsecsSinceEpoch() + stepMs; }
    qint64 monotonicMsecs() const override { return m_machine.monotonicMsecs(); }
    qint64 stepMs = 0;

private:
    platform::SystemClock m_machine;
};

TEST_F(VlcAgainstStandin, ALiveRecordingLastsAsLongAsItWasRecordedWhenTheWallClockIsSetMeanwhile)
{
    if (!QFileInfo(QStringLiteral(DOD_FFPROBE)).isExecutable())
        GTEST_SKIP() << "ffprobe is not installed";
    SteppedWallClock clock;
    platform::installClock(&clock);
    const auto restore = qScopeGuard([] { platform::installClock(nullptr); });
    runTask(handler->prepareAudioContent(liveUrl(), true));
    ASSERT_TRUE(positionAdvances(2000));
    for (const qint64 stepMs : {-60'000LL, 3'600'000LL}) {
        SCOPED_TRACE(stepMs);
        const QString name = QStringLiteral("시계_%1").arg(stepMs < 0 ? QStringLiteral("back") : QStringLiteral("forward"));
        QElapsedTimer recording;
        recording.start();
        ASSERT_EQ(runTask(handler->startRecord(name)), DesktopAudioHandler::kRecordStarted);
        ASSERT_TRUE(positionAdvances(3000));
        clock.stepMs += stepMs;
        ASSERT_TRUE(positionAdvances(4000));
        runTask(handler->stopRecord());
        const qint64 lasted = recording.elapsed();
        const QString path = QDir(files.savedRecordPath()).filePath(name + QStringLiteral(".mp3"));
        const double seconds = probe(path).first.value(QStringLiteral("duration")).toString().toDouble();
        EXPECT_NEAR(seconds * 1000, lasted, 2000) << "recorded for " << lasted << " ms";
    }
}

TEST_F(VlcAgainstStandin, WithoutASoundDeviceThePlayersStartWithNoAudioOutputDecidedOnce)
{
    // A sound device that cannot be opened, whatever the machine has.
    const QStringList noDeviceArguments{QStringLiteral("--aout=alsa"), QStringLiteral("--alsa-audio-device=dod-no-such-device")};
    EXPECT_FALSE(platform::vlcAudioOutputOpens(noDeviceArguments));
    EXPECT_TRUE(platform::vlcAudioOutputOpens({QStringLiteral("--aout=adummy")}));

    testing_support::LogCapture log;
    platform::VlcMediaEngine noDevice{noDeviceArguments};
    DesktopAudioHandler radio([] {}, noDevice, connectivity, files);
    // Decided before the first play: the player never tries the device.
    EXPECT_TRUE(noDevice.isAudioOutputUnavailable());
    if (QLibrary(QStringLiteral("asound"), 2).load()) {
        EXPECT_TRUE(log.contains(QStringLiteral("ALSA lib"))) << "the sound library's complaints are in the log";
    }
    runTask(radio.prepareAudioContent(liveUrl(), true));
    EXPECT_TRUE(positionAdvances(2000, &radio.player()));

    // A recording never tries the device: the probe was the only try of the process.
    const int soundLibraryLines = log.count(QStringLiteral("ALSA lib"));
    ASSERT_EQ(runTask(radio.startRecord(QStringLiteral("소리 없이_20261214220000"))), 0);
    EXPECT_TRUE(positionAdvances(2000, &radio.player()));
    runTask(radio.stopRecord());

    // A player made afterwards starts without one too (neither had to fall back); the decision
    // is logged once.
    std::unique_ptr<platform::IMediaPlayer> later = noDevice.createPlayer(7, {QStringLiteral("--no-video")});
    EXPECT_EQ(log.count(QStringLiteral("ALSA lib")), soundLibraryLines) << "the sound library complained again";
    later->open(platform::MediaSource::network(liveUrl()));
    EXPECT_TRUE(positionAdvances(2000, later.get()));
    EXPECT_EQ(log.count(QStringLiteral("the sound device cannot be opened; playing without audio output")), 1);
    EXPECT_EQ(log.count(QStringLiteral("made again without audio output")), 0);

    // A device that fails after the decision: the player falls back on its own, once.
    auto output = std::make_shared<platform::VlcAudioOutput>();
    platform::VlcMediaPlayer direct(8, noDeviceArguments + QStringList{QStringLiteral("--no-video")}, output);
    EXPECT_FALSE(direct.hasNoAudioOutput());
    direct.open(platform::MediaSource::network(liveUrl()));
    ASSERT_TRUE(waitUntil([&] { return direct.hasNoAudioOutput(); }, kPlaybackWaitMs));
    EXPECT_TRUE(positionAdvances(2000, &direct));
    EXPECT_EQ(log.count(QStringLiteral("made again without audio output")), 1);
}

// The sound library writes to the process's stderr (file descriptor 2) directly; this sends
// it to a file for a while.
class StderrToFile
{
public:
    StderrToFile()
    {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        if (m_file.open())
            dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StderrToFile() { restore(); }
    QString take()
    {
        restore();
        m_file.seek(0);
        return QString::fromUtf8(m_file.readAll());
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

TEST(VlcSoundLibrary, ItsComplaintsAboutAMissingDeviceAreKeptForTheLogInsteadOfPrinted)
{
    if (!QLibrary(QStringLiteral("asound"), 2).load())
        GTEST_SKIP() << "libasound is not installed";
    platform::keepSoundLibraryMessages();
    platform::takeSoundLibraryMessages(); // what earlier tests left
    const QStringList noDeviceArguments{QStringLiteral("--aout=alsa"), QStringLiteral("--alsa-audio-device=dod-no-such-device")};

    StderrToFile stderrFile;
    EXPECT_FALSE(platform::vlcAudioOutputOpens(noDeviceArguments));
    const QString printed = stderrFile.take();
    const QStringList kept = platform::takeSoundLibraryMessages();

    EXPECT_FALSE(printed.contains(QStringLiteral("ALSA lib"))) << qPrintable(printed);
    ASSERT_FALSE(kept.isEmpty());
    for (const QString &line : kept)
        EXPECT_TRUE(line.startsWith(QStringLiteral("ALSA lib "))) << qPrintable(line);
    EXPECT_TRUE(platform::takeSoundLibraryMessages().isEmpty()) << "taken once";
}

TEST_F(VlcAgainstStandin, ARecordedFileAndAPodcastPlayWithTheirDurations)
{
    const QString file = QDir(files.savedRecordPath()).filePath(QStringLiteral("아침_20261214090000.mp3"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(DOD_STANDIN_MEDIA_DIR "/podcast/episode_0.mp3"), file));
    runTask(handler->prepareAudioContent(file, false));
    // The engine's first estimate of an MP3's length is refined while it plays.
    EXPECT_TRUE(waitUntil([&] { return std::abs(handler->duration().count() - 60000) < 1000; }, kPlaybackWaitMs))
        << handler->duration().count();
    EXPECT_TRUE(positionAdvances(1000));

    // An episode over HTTP (range requests), played into its end.
    runTask(handler->prepareAudioContent(podcastOrigin + QStringLiteral("/podcast/11003/30001.mp3"), false));
    ASSERT_TRUE(waitUntil(
        [&] { return handler->player().playbackState().seekable && std::abs(handler->duration().count() - 75000) < 1000; },
        kPlaybackWaitMs))
        << handler->duration().count();
    runTask(handler->seek(handler->duration() - 2s));
    EXPECT_TRUE(waitUntil([&] { return handler->processingState() == PlayerProcessingState::completed; }, kPlaybackWaitMs));
}

// The engine's stream of a file played to its end is over: a seek waiting for it to become
// seekable waited for ever, and one made at once went nowhere. Every control opens it again.
TEST_F(VlcAgainstStandin, AnEpisodePlayedToItsEndPlaysAgainFromWhereEachControlSends)
{
    const QString episode = podcastOrigin + QStringLiteral("/podcast/11003/30001.mp3"); // 75 s
    const struct
    {
        const char *what;
        std::function<void()> press;
        qint64 fromMs;
    } cases[] = {
        {"thirty seconds back", [&] { runTask(handler->seek(handler->duration() - 30s)); }, 45000},
        {"the position bar", [&] { runTask(handler->seek(20s)); }, 20000},
        {"play", [&] { runTask(handler->play()); }, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        runTask(handler->prepareAudioContent(episode, false));
        ASSERT_TRUE(waitUntil(
            [&] { return handler->player().playbackState().seekable && std::abs(handler->duration().count() - 75000) < 1000; },
            kPlaybackWaitMs));
        runTask(handler->seek(handler->duration() - 1s));
        ASSERT_TRUE(waitUntil([&] { return handler->processingState() == PlayerProcessingState::completed; }, kPlaybackWaitMs));
        const qint64 length = handler->duration().count();

        c.press();
        // The length stands while the engine reads it again: a second step counts from it.
        EXPECT_NEAR(handler->duration().count(), length, 1000);
        ASSERT_TRUE(waitUntil([&] { return handler->player().position() >= c.fromMs && handler->player().position() < c.fromMs + 10000; },
                              kPlaybackWaitMs))
            << handler->player().position();
        EXPECT_TRUE(positionAdvances(2000));
        EXPECT_EQ(handler->processingState(), PlayerProcessingState::ready);
    }
}

} // namespace
