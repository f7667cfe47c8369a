#include "app/desktop/desktop_audio_handler.h"
#include "app/managers/setting_register.h"
#include "testkit/fake_time.h"
#include "tests/app/managers/player_test_environment.h"
#include "toolkit/fire_and_forget.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace std::chrono_literals;
using fakes::FakeMediaPlayer;
using player_testing::PlayerEnvironment;
using testing_support::mp3Frames;
using testing_support::runTask;

namespace {

class AudioHandlerTest : public ::testing::Test
{
protected:
    DesktopAudioHandler &handler()
    {
        if (!m_handler) {
            m_handler = std::make_unique<DesktopAudioHandler>([this] { calls().append(QStringLiteral("hook")); }, env.engine, env.connectivity,
                                                              env.files);
            // A stream that stopped on its own and was opened again is no pause: the player is
            // told, and no pause hook runs.
            QObject::connect(m_handler.get(), &DesktopAudioHandler::liveSourceReopened, [this] { calls().append(QStringLiteral("reopened")); });
            testing_support::waitUntil([] { return false; }, 0); // lets the volume set-up run
        }
        return *m_handler;
    }
    FakeMediaPlayer &player() { return *env.engine.players.first(); }
    QStringList &calls() { return player().calls; }

    // The live stream fails, and so do its three quick tries: the failure is reported.
    void liveStreamStaysAway()
    {
        runTask(handler().prepareAudioContent(env.liveUrl(), true));
        player().fail(QStringLiteral("connection refused"));
        for (const qint64 pause : DesktopAudioHandler::kReopenPausesMs) {
            env.time.advance(pause);
            player().fail(QStringLiteral("connection refused"));
        }
    }

    QString recordingFile(const QString &name)
    {
        const QString path = QDir(env.recordFolder()).filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        return path;
    }

    PlayerEnvironment env;

private:
    std::unique_ptr<DesktopAudioHandler> m_handler;
};

TEST_F(AudioHandlerTest, TheAudioPlayerIsEnginePlayerZeroWithoutVideo)
{
    handler();
    ASSERT_EQ(env.engine.players.size(), 1);
    EXPECT_EQ(player().id(), 0);
    EXPECT_EQ(player().arguments, QStringList{QStringLiteral("--no-video")});
    EXPECT_EQ(handler().processingState(), PlayerProcessingState::idle);
}

TEST_F(AudioHandlerTest, OnlyWebAddressesAndOwnFilesAreOpened)
{
    const QString recording = recordingFile(QStringLiteral("아침_20261214090000.mp3"));
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("other.mp3"));
    QFile(outside).open(QIODevice::WriteOnly);

    struct Case
    {
        QString address;
        QString openedAs; // empty: refused
    };
    const Case cases[] = {
        {env.liveUrl(), env.liveUrl()},
        {QStringLiteral("https://podcast.test/a.mp3"), QStringLiteral("https://podcast.test/a.mp3")},
        {recording, QFileInfo(recording).canonicalFilePath()},
        {QStringLiteral("ftp://podcast.test/a.mp3"), {}},
        {QStringLiteral("httpx://podcast.test/a.mp3"), {}},
        {QStringLiteral("file://") + recording, {}},
        {QStringLiteral("http:///nohost.mp3"), {}},
        {outside, {}},
        {QStringLiteral("/no/such/file.mp3"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        runTask(handler().prepareAudioContent(env.podcastUrl(), false));
        calls().clear();
        runTask(handler().prepareAudioContent(c.address, false, PlayingContentInfo{QStringLiteral("제목"), {}, {}}));
        if (!c.openedAs.isEmpty()) {
            EXPECT_EQ(calls(), QStringList({QStringLiteral("stop"), QStringLiteral("open ") + c.openedAs, QStringLiteral("play")}));
            EXPECT_EQ(handler().url(), c.address);
            EXPECT_EQ(handler().title(), QStringLiteral("제목"));
        } else {
            EXPECT_EQ(calls(), QStringList{QStringLiteral("stop")}); // the old source is stopped, nothing opened
            EXPECT_EQ(handler().url(), env.podcastUrl());            // the texts and address stay
            EXPECT_EQ(handler().title(), QStringLiteral("VAV dod"));
            EXPECT_TRUE(env.log.contains(QStringLiteral("source refused: ") + c.address));
        }
    }
    EXPECT_EQ(handler().subTitle(), QStringLiteral("팟캐스트 / 다시듣기 청취 중"));

    // A file the listener picked may lie anywhere.
    handler().allowListenerChosenFile(outside);
    runTask(handler().prepareAudioContent(outside, false));
    EXPECT_EQ(player().opened.last().kind, platform::MediaSource::Kind::file);
    EXPECT_EQ(handler().url(), outside);
}

TEST_F(AudioHandlerTest, ALiveStreamShorterThan31SecondsLastsItsTimeShiftWindow)
{
    struct Case
    {
        QString url;
        qint64 engineMs;
        qint64 expectedMs;
    };
    const QString dvr = env.liveUrl() + QStringLiteral("?DVR");
    const Case cases[] = {
        {env.liveUrl(), 0, 9000000},
        {env.liveUrl(), 30000, 9000000},
        {env.liveUrl(), 30999, 9000000},
        {env.liveUrl(), 31000, 31000},
        {dvr, 8999000, 8999000},
        {dvr, 20000, 9000000},
        {env.podcastUrl(), 0, 0},
        {env.podcastUrl(), 20000, 20000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url.toStdString() + " " + std::to_string(c.engineMs));
        runTask(handler().prepareAudioContent(c.url, false));
        player().setDuration(c.engineMs);
        EXPECT_EQ(handler().duration().count(), c.expectedMs);
    }
}

TEST_F(AudioHandlerTest, TheVolumeIsClampedAndStoredOnceThePreferencesAreThere)
{
    // Before the store is obtained the volume is applied but not stored.
    DesktopAudioHandler early([] {}, env.engine, env.connectivity, env.files);
    early.setVolume(0.4);
    EXPECT_DOUBLE_EQ(env.engine.lastPlayer()->volume(), 0.4);
    EXPECT_FALSE(env.prefs.containsKey(SettingRegister::volume.key()));
    // A first start stores the engine's current volume (on the event loop's next turn, which
    // a loaded machine may take a few rounds to reach).
    EXPECT_TRUE(testing_support::waitUntil([&] { return env.prefs.containsKey(SettingRegister::volume.key()); }, 5000));
    EXPECT_EQ(env.prefs.getDouble(SettingRegister::volume.key()), 0.4);

    struct Case
    {
        double set;
        double applied;
    };
    for (const Case c : {Case{1.5, 1.0}, Case{-0.2, 0.0}, Case{0.35, 0.35}}) {
        early.setVolume(c.set);
        EXPECT_DOUBLE_EQ(env.engine.lastPlayer()->volume(), c.applied);
        EXPECT_EQ(env.prefs.getDouble(SettingRegister::volume.key()), c.applied);
    }
    // The next start applies the stored volume.
    handler();
    EXPECT_DOUBLE_EQ(env.engine.lastPlayer()->volume(), 0.35);
    EXPECT_DOUBLE_EQ(handler().getVolume(), 0.35);
}

TEST_F(AudioHandlerTest, PlayReopensARadioStreamAndRestartsAFinishedFile)
{
    runTask(handler().prepareAudioContent(env.liveUrl(), true));
    calls().clear();
    runTask(handler().play()); // running: not started over
    EXPECT_EQ(calls(), QStringList{QStringLiteral("play")});
    calls().clear();
    runTask(handler().pause());
    EXPECT_EQ(calls(), QStringList({QStringLiteral("hook"), QStringLiteral("stop"), QStringLiteral("pause")}));
    calls().clear();
    runTask(handler().play());
    EXPECT_EQ(calls(), QStringList({QStringLiteral("open ") + env.liveUrl(), QStringLiteral("play")}));
    player().complete(); // the stream ended (its playlist stopped answering)
    calls().clear();
    runTask(handler().play());
    EXPECT_EQ(calls(), QStringList({QStringLiteral("open ") + env.liveUrl(), QStringLiteral("play")}));
    // An ended time-shift stream is reopened at its live point, never sought to the oldest
    // moment of its window.
    const QString dvr = env.liveUrl() + QStringLiteral("?DVR");
    runTask(handler().prepareAudioContent(dvr, true));
    player().complete();
    calls().clear();
    runTask(handler().play());
    player().setSeekable(false);
    player().setSeekable(true);
    EXPECT_EQ(calls(), QStringList({QStringLiteral("open ") + dvr, QStringLiteral("play")}));

    const QString file = recordingFile(QStringLiteral("a.mp3"));
    runTask(handler().prepareAudioContent(file, false));
    player().setDuration(60000);
    player().complete();
    EXPECT_EQ(handler().processingState(), PlayerProcessingState::completed);
    calls().clear();
    runTask(handler().pause()); // a file is only paused
    runTask(handler().play());  // its engine stream is over: it is opened again
    EXPECT_EQ(calls(), QStringList({QStringLiteral("hook"), QStringLiteral("pause"), QStringLiteral("open ") + QFileInfo(file).canonicalFilePath(),
                                    QStringLiteral("play")}));
    EXPECT_TRUE(player().playbackState().playing);

    // Without a connection a network source does not play.
    runTask(handler().prepareAudioContent(env.podcastUrl(), false));
    runTask(handler().pause());
    env.network.setKind(platform::ConnectivityKind::none);
    testing_support::waitUntil([&] { return env.connectivity.connectivityResult() == platform::ConnectivityKind::none; });
    calls().clear();
    runTask(handler().play());
    EXPECT_TRUE(calls().isEmpty());
}

TEST_F(AudioHandlerTest, ALiveSourceThatStopsIsOpenedAgainWithGrowingPausesThenQuietlyForTenMinutes)
{
    QStringList failures;
    int recoveries = 0;
    QObject::connect(&handler(), &DesktopAudioHandler::liveSourceFailed, [&](const QString &reason) { failures.append(reason); });
    QObject::connect(&handler(), &DesktopAudioHandler::liveSourceRecovered, [&] { ++recoveries; });
    runTask(handler().prepareAudioContent(env.liveUrl(), true));
    const QString open = QStringLiteral("open ") + env.liveUrl();
    const QStringList reopen{open, QStringLiteral("play"), QStringLiteral("reopened")};

    // The server went away: the engine played out its buffer and ended without an error.
    player().complete();
    for (const qint64 pause : DesktopAudioHandler::kReopenPausesMs) {
        calls().clear();
        env.time.advance(pause - 1);
        EXPECT_TRUE(calls().isEmpty());
        env.time.advance(1);
        EXPECT_EQ(calls(), reopen);
        player().fail(QStringLiteral("connection refused"));
    }
    EXPECT_EQ(env.log.count(QStringLiteral("opening the live stream again, try")), 3);
    EXPECT_TRUE(env.log.contains(QStringLiteral("the live stream stopped (the stream ended); opening it again in 1000 ms, try 1 of 3")));
    EXPECT_TRUE(env.log.contains(QStringLiteral("opening it again in 4000 ms, try 3 of 3")));
    // The last of those failed too: reported once, and the tries go on quietly, the pauses
    // doubling up to 30 s, for ten minutes from the report.
    EXPECT_EQ(failures, QStringList{QStringLiteral("connection refused")});
    EXPECT_TRUE(handler().wantsPlaying());
    qint64 since = 0;
    QList<qint64> pauses;
    while (handler().wantsPlaying()) {
        calls().clear();
        qint64 waited = 0;
        while (calls().isEmpty() && waited <= DesktopAudioHandler::kLongestReopenPauseMs) {
            env.time.advance(1000);
            waited += 1000;
        }
        ASSERT_EQ(calls(), reopen) << "after " << since + waited << " ms";
        pauses.append(waited);
        since += waited;
        player().fail(QStringLiteral("connection refused"));
    }
    EXPECT_EQ(pauses.mid(0, 4), (QList<qint64>{8000, 16000, 30000, 30000}));
    EXPECT_LE(since, DesktopAudioHandler::kQuietTriesMs);
    EXPECT_GT(since, DesktopAudioHandler::kQuietTriesMs - DesktopAudioHandler::kLongestReopenPauseMs);
    EXPECT_EQ(env.log.count(QStringLiteral("opening the live stream again quietly")), pauses.size());
    EXPECT_EQ(failures.size(), 1);
    // Then it stays stopped.
    EXPECT_EQ(calls().last(), QStringLiteral("stop"));
    EXPECT_TRUE(env.log.contains(QStringLiteral("no more tries to open the live stream (connection refused)")));
    calls().clear();
    env.time.advance(600000);
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_EQ(recoveries, 0);

    // Played again, it has every try again; once audio flows again, so does a later stop.
    runTask(handler().play());
    player().complete();
    env.time.advance(1000);
    player().fail(QStringLiteral("connection refused"));
    env.time.advance(2000);
    Q_EMIT player().positionChanged(4000);
    EXPECT_TRUE(env.log.contains(QStringLiteral("the live stream plays again")));
    EXPECT_EQ(recoveries, 1); // the failure reported before is over
    env.log.clear();
    player().complete();
    EXPECT_TRUE(env.log.contains(QStringLiteral("opening it again in 1000 ms, try 1 of 3")));
    EXPECT_EQ(failures.size(), 1);
}

TEST_F(AudioHandlerTest, AStreamBackDuringTheQuietTriesIsReportedOnceAndAConnectionBackTriesAtOnce)
{
    QStringList failures;
    int recoveries = 0;
    QObject::connect(&handler(), &DesktopAudioHandler::liveSourceFailed, [&](const QString &reason) { failures.append(reason); });
    QObject::connect(&handler(), &DesktopAudioHandler::liveSourceRecovered, [&] { ++recoveries; });
    liveStreamStaysAway();
    ASSERT_EQ(failures.size(), 1);

    // The machine loses its network and gets it back: the try waiting runs at once.
    env.network.setKind(platform::ConnectivityKind::none);
    calls().clear();
    env.network.setKind(platform::ConnectivityKind::wifi);
    env.time.advance(0);
    EXPECT_EQ(calls(), QStringList({QStringLiteral("open ") + env.liveUrl(), QStringLiteral("play"), QStringLiteral("reopened")}));
    EXPECT_TRUE(env.log.contains(QStringLiteral("the network is there (ConnectivityResult.wifi); opening the live stream again at once")));

    // That try plays: the report is over, once, and nothing more is tried.
    Q_EMIT player().positionChanged(1000);
    Q_EMIT player().positionChanged(2000);
    EXPECT_EQ(recoveries, 1);
    calls().clear();
    for (qint64 position = 3000; position < 120000; position += 1000) {
        env.time.advance(1000);
        Q_EMIT player().positionChanged(position);
    }
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_EQ(recoveries, 1);
    // A network change while nothing waits changes nothing.
    env.network.setKind(platform::ConnectivityKind::ethernet);
    env.time.advance(0);
    EXPECT_TRUE(calls().isEmpty());
}

TEST_F(AudioHandlerTest, APodcastPlayedAfterTheFailureIsNotTheLiveStreamBack)
{
    int recoveries = 0;
    QObject::connect(&handler(), &DesktopAudioHandler::liveSourceRecovered, [&] { ++recoveries; });
    liveStreamStaysAway();
    runTask(handler().prepareAudioContent(env.podcastUrl(), false));
    Q_EMIT player().positionChanged(1000);
    EXPECT_EQ(recoveries, 0);
    EXPECT_FALSE(env.log.contains(QStringLiteral("the live stream plays again")));
    // The radio chosen again: once it plays, the failure is over.
    runTask(handler().prepareAudioContent(env.liveUrl(), true));
    Q_EMIT player().positionChanged(1000);
    EXPECT_EQ(recoveries, 1);
}

TEST_F(AudioHandlerTest, ALiveSourceWhosePositionStandsStillForTenSecondsIsOpenedAgain)
{
    struct Case
    {
        const char *what;
        std::function<void()> stall; // after the stream played for a while
    };
    const Case cases[] = {
        {"buffering for ever", [&] { player().setBuffering(40); }},
        {"a position that repeats", [&] {
             for (int i = 0; i < 10; ++i) {
                 env.time.advance(1000);
                 Q_EMIT player().positionChanged(30000);
             }
         }},
        {"no word at all", [] {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        runTask(handler().prepareAudioContent(env.liveUrl(), true));
        player().setBuffering(100);
        for (qint64 position = 1000; position <= 30000; position += 1000) {
            env.time.advance(1000);
            Q_EMIT player().positionChanged(position);
        }
        env.log.clear();
        calls().clear();
        c.stall();
        env.time.advance(DesktopAudioHandler::kStallMs + DesktopAudioHandler::kReopenPausesMs.front());
        EXPECT_TRUE(env.log.contains(QStringLiteral("the live stream stopped (no progress for 10 s); opening it again in 1000 ms, try 1 of 3")));
        EXPECT_EQ(calls(), QStringList({QStringLiteral("open ") + env.liveUrl(), QStringLiteral("play"), QStringLiteral("reopened")}));
        // The reopened one that stalls too has its next try 10 s later.
        calls().clear();
        env.time.advance(DesktopAudioHandler::kStallMs + DesktopAudioHandler::kReopenPausesMs.at(1));
        EXPECT_EQ(calls().count(QStringLiteral("open ") + env.liveUrl()), 1);
    }

    // Paused, or a podcast, it is never opened again however long nothing moves.
    runTask(handler().pause());
    calls().clear();
    env.time.advance(60000);
    EXPECT_TRUE(calls().isEmpty());
    runTask(handler().prepareAudioContent(env.podcastUrl(), false));
    calls().clear();
    env.time.advance(60000);
    EXPECT_TRUE(calls().isEmpty());
}

// The engine times the reloads of a live playlist by the wall clock: set back by more than a
// couple of seconds, the stream stalls again and again until the clock has caught up, so it is
// opened again once. A step forward only brings the next reload closer, and the clock's slow
// corrections are no step. The stall watch counts time passing: a step neither holds it off
// nor takes a stream that plays on for one that stalled.
TEST_F(AudioHandlerTest, TheWallClockSetBackOpensALiveStreamAgainOnceAndTheStallWatchKeepsItsTenSeconds)
{
    struct Case
    {
        const char *what;
        qint64 stepMs;
        int pieces; // the step in as many equal parts, one a second
    };
    QList<Case> cases{{"corrected a second back", -1000, 1}, {"slewed three seconds back over half a minute", -3000, 30}};
    for (const fakes::WallClockStep &step : fakes::kWallClockSteps)
        cases.append({step.what, step.stepMs, 1});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        runTask(handler().prepareAudioContent(env.liveUrl(), true));
        player().setBuffering(100);
        qint64 position = 0;
        const auto plays = [&](qint64 ms, qint64 stepEachSecondMs = 0) {
            for (qint64 played = 0; played < ms; played += 1000) {
                env.time.clock.step(stepEachSecondMs);
                env.time.advance(1000);
                Q_EMIT player().positionChanged(position += 1000);
            }
        };
        plays(5000);
        calls().clear();
        env.log.clear();

        // The stream plays on through the step, and on for half a minute.
        env.time.advance(500);
        plays(c.pieces * 1000, c.stepMs / c.pieces);
        plays(30000);
        const bool setBack = c.stepMs < -DesktopAudioHandler::kWallClockStepBackMs && c.pieces == 1;
        EXPECT_EQ(calls(), setBack ? QStringList({QStringLiteral("open ") + env.liveUrl(), QStringLiteral("play"), QStringLiteral("reopened")})
                                   : QStringList());
        EXPECT_EQ(env.log.contains(QStringLiteral("opening the live stream again where it was heard")), setBack);

        // A stream that stalls after a step is opened again after its ten seconds.
        env.time.clock.step(c.stepMs);
        plays(DesktopAudioHandler::kWallClockWatchMs);
        calls().clear();
        env.time.advance(DesktopAudioHandler::kStallMs - 1);
        EXPECT_TRUE(calls().isEmpty());
        env.time.advance(1 + DesktopAudioHandler::kReopenPausesMs.front());
        EXPECT_TRUE(env.log.contains(QStringLiteral("the live stream stopped (no progress for 10 s); opening it again in 1000 ms, try 1 of 3")));
        EXPECT_EQ(calls(), QStringList({QStringLiteral("open ") + env.liveUrl(), QStringLiteral("play"), QStringLiteral("reopened")}));
    }

    // Paused, or on a podcast, a step back opens nothing.
    for (const bool paused : {true, false}) {
        SCOPED_TRACE(paused ? "paused" : "a podcast");
        if (paused)
            runTask(handler().pause());
        else
            runTask(handler().prepareAudioContent(env.podcastUrl(), false));
        calls().clear();
        env.time.clock.step(-600'000);
        env.time.advance(60000);
        EXPECT_TRUE(calls().isEmpty()) << calls().join(QStringLiteral(", ")).toStdString();
    }
}

TEST_F(AudioHandlerTest, AnEngineThatFoldsItsEventsStillHasEveryTry)
{
    // A busy engine reports a reopened stream that fails as it failed before: only its
    // outcome, the same failure again.
    handler();
    player().foldsOpening = true;
    runTask(handler().prepareAudioContent(env.liveUrl(), true));
    player().fail(QStringLiteral("unable to open the MRL"));
    for (const qint64 pause : DesktopAudioHandler::kReopenPausesMs) {
        env.time.advance(pause);
        player().fail(QStringLiteral("unable to open the MRL"));
    }
    EXPECT_EQ(env.log.count(QStringLiteral("opening the live stream again, try")), 3);
    EXPECT_TRUE(env.log.contains(QStringLiteral("the live stream could not be opened again: unable to open the MRL")));
}

TEST_F(AudioHandlerTest, OnlyALiveSourceTheListenerWantsPlayingIsOpenedAgain)
{
    const QString file = recordingFile(QStringLiteral("a.mp3"));
    struct Case
    {
        const char *what;
        std::function<void()> then;
    };
    const Case cases[] = {
        {"a podcast that ended", [&] {
             runTask(handler().prepareAudioContent(env.podcastUrl(), false));
             player().complete();
         }},
        {"a file that ended", [&] {
             runTask(handler().prepareAudioContent(file, false));
             player().complete();
         }},
        {"a paused live stream", [&] {
             runTask(handler().prepareAudioContent(env.liveUrl(), true));
             runTask(handler().pause());
             player().complete();
         }},
        {"a pause while a try waits", [&] {
             runTask(handler().prepareAudioContent(env.liveUrl(), true));
             player().complete();
             runTask(handler().pause());
         }},
        {"a new source while a try waits", [&] {
             runTask(handler().prepareAudioContent(env.liveUrl(), true));
             player().fail(QStringLiteral("gone"));
             runTask(handler().prepareAudioContent(env.podcastUrl(), false));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.then();
        calls().clear();
        env.time.advance(10000);
        EXPECT_TRUE(calls().isEmpty()) << calls().join(QStringLiteral(", ")).toStdString();
    }
}

TEST_F(AudioHandlerTest, ASeekWaitsUntilTheSourceIsSeekable)
{
    handler();
    player().seekableOnOpen = false;
    runTask(handler().prepareAudioContent(env.podcastUrl(), false));
    bool done = false;
    auto seek = [](DesktopAudioHandler &h, bool &flag) -> QCoro::Task<void> {
        co_await h.seek(-5s);
        flag = true;
    }(handler(), done);
    toolkit::fireAndForget(std::move(seek), QStringLiteral("test"));
    EXPECT_FALSE(done);
    EXPECT_TRUE(player().seeks.isEmpty());
    player().setSeekable(true);
    EXPECT_TRUE(done);
    EXPECT_EQ(player().seeks, QList<qint64>{0}); // a negative position goes to the start
    player().setSeekable(false);
    player().setSeekable(true);
    EXPECT_EQ(player().seeks.size(), 1); // the subscription ended with its seek

    // A new source makes a waiting seek moot: it ends without seeking the new source.
    player().setSeekable(false);
    done = false;
    toolkit::fireAndForget(
        [](DesktopAudioHandler &h, bool &flag) -> QCoro::Task<void> {
            co_await h.seek(30s);
            flag = true;
        }(handler(), done),
        QStringLiteral("test"));
    runTask(handler().prepareAudioContent(env.liveUrl(), true));
    EXPECT_TRUE(done);
    player().setSeekable(true);
    EXPECT_EQ(player().seeks.size(), 1);
}

// The engine's stream of a file played to its end takes no seek: the file is opened again
// and sought once the engine can, its length standing meanwhile.
TEST_F(AudioHandlerTest, ASeekOfAFilePlayedToItsEndOpensItAgain)
{
    runTask(handler().prepareAudioContent(env.podcastUrl(), false));
    player().setDuration(75000);
    player().complete();
    player().seekableOnOpen = false;
    calls().clear();
    bool done = false;
    toolkit::fireAndForget(
        [](DesktopAudioHandler &h, bool &flag) -> QCoro::Task<void> {
            co_await h.seek(45s);
            flag = true;
        }(handler(), done),
        QStringLiteral("test"));
    EXPECT_EQ(calls(), QStringList({QStringLiteral("open ") + env.podcastUrl(), QStringLiteral("play")}));
    player().setDuration(0); // the engine reads the length again
    EXPECT_EQ(handler().duration(), 75s);
    EXPECT_FALSE(done);
    player().setSeekable(true);
    EXPECT_TRUE(done);
    EXPECT_EQ(player().seeks, QList<qint64>{45000});
    EXPECT_TRUE(player().playbackState().playing);
    player().setDuration(74000);
    EXPECT_EQ(handler().duration(), 74s);
}

TEST_F(AudioHandlerTest, ARecordingGoesIntoTheRecordingsFolderUnderASafeName)
{
    runTask(handler().prepareAudioContent(env.liveUrl(), true));
    QDir(env.recordFolder()).removeRecursively(); // deleted while running: recreated first

    EXPECT_EQ(runTask(handler().startRecord(QStringLiteral("../../밤의 \"음악\" {편지}:sout_20261214220000"))), 0);
    EXPECT_TRUE(handler().isRecording());
    ASSERT_EQ(env.engine.recordings.size(), 1);
    const auto &recording = *env.engine.recordings.first();
    EXPECT_TRUE(recording.running);
    EXPECT_EQ(recording.source.kind, platform::MediaSource::Kind::network);
    EXPECT_EQ(recording.source.address, env.liveUrl());
    EXPECT_EQ(QFileInfo(recording.outputFile).dir().canonicalPath(), QFileInfo(env.recordFolder()).canonicalFilePath());
    EXPECT_EQ(QFileInfo(recording.outputFile).fileName(), QStringLiteral("____밤의 _음악_ _편지__sout_20261214220000.mp3"));
    EXPECT_TRUE(env.log.contains(QStringLiteral("record file : ") + recording.outputFile));

    // A second start ends the first recording; pausing ends it before the engine pauses.
    EXPECT_EQ(runTask(handler().startRecord(QStringLiteral("둘째"))), 0);
    EXPECT_EQ(recording.disposals, 1);
    calls().clear();
    runTask(handler().pause());
    EXPECT_FALSE(handler().isRecording());
    EXPECT_EQ(env.engine.recordings.at(1)->disposals, 1);
    EXPECT_EQ(calls().first(), QStringLiteral("hook"));
    EXPECT_TRUE(env.log.contains(QStringLiteral("_stopRecord ")));

    // A long programme name is shortened between characters, before its time stamp, to a
    // name the file system takes.
    const QString longName = QString(120, QChar(0xAC00)) + QStringLiteral("_20261214220000");
    EXPECT_EQ(runTask(handler().startRecord(longName)), 0);
    const QString longFile = QFileInfo(env.engine.recordings.last()->outputFile).fileName();
    EXPECT_TRUE(longFile.endsWith(QStringLiteral("가_20261214220000.mp3"))) << longFile.toStdString();
    EXPECT_LE(longFile.toUtf8().size(), 255);
    EXPECT_TRUE(QFileInfo::exists(env.engine.recordings.last()->outputFile));
}

// Answers the start of a recording into answer when it comes.
QCoro::Task<void> startInto(DesktopAudioHandler &handler, QString name, std::optional<int> &answer)
{
    answer = co_await handler.startRecord(std::move(name));
}

TEST_F(AudioHandlerTest, ARecordingEndsWhenItsRecorderStopsForAnyReasonAndKeepsOnlyAFileWithAudio)
{
    runTask(handler().prepareAudioContent(env.liveUrl(), true));
    QStringList ended;
    QObject::connect(&handler(), &DesktopAudioHandler::recordingEnded, [&](const QString &reason, bool notWritable, bool kept) {
        ended.append(QStringLiteral("%1 %2 %3").arg(reason).arg(notWritable).arg(kept));
    });
    int tooShort = 0;
    QObject::connect(&handler(), &DesktopAudioHandler::recordingTooShort, [&] { ++tooShort; });
    enum class How {
        sourceEnded,
        fileFailed,
        listener
    };
    struct Case
    {
        const char *what;
        QByteArray received;
        How how;
        bool kept;
    };
    const QByteArray audio = mp3Frames(1000);
    const Case cases[] = {
        {"the source ended after some audio", audio, How::sourceEnded, true},
        {"the source failed before any audio", {}, How::sourceEnded, false},
        {"the source ended after a moment of audio", mp3Frames(300), How::sourceEnded, false},
        {"the disk filled up after some audio", audio, How::fileFailed, true},
        {"the listener stopped it after some audio", audio, How::listener, true},
        {"the listener stopped it before any audio", {}, How::listener, false},
        {"the listener stopped it after a moment of audio", mp3Frames(300), How::listener, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ended.clear();
        tooShort = 0;
        ASSERT_EQ(runTask(handler().startRecord(QStringLiteral("아침_20261214090000"))), DesktopAudioHandler::kRecordStarted);
        const auto recording = env.engine.recordings.last();
        EXPECT_TRUE(env.files.isBeingWritten(recording->outputFile)); // not listed yet
        env.time.advance(1000);
        recording->recorder->write(c.received);
        QString reason = QStringLiteral("the source ended");
        switch (c.how) {
        case How::sourceEnded: recording->recorder->end(reason); break;
        case How::fileFailed:
            reason = QStringLiteral("cannot write: No space left on device");
            recording->recorder->failWriting(reason);
            break;
        case How::listener: runTask(handler().stopRecord()); break;
        }
        EXPECT_FALSE(handler().isRecording());
        EXPECT_EQ(recording->disposals, 1);
        const QString signalled = QStringLiteral("%1 %2 %3").arg(reason).arg(c.how == How::fileFailed).arg(c.kept);
        EXPECT_EQ(ended, c.how == How::listener ? QStringList{} : QStringList{signalled});
        // A recording the listener stopped without a file to show for it is told as too short;
        // one that ended on its own is told by its end.
        EXPECT_EQ(tooShort, c.how == How::listener && !c.kept ? 1 : 0);
        EXPECT_EQ(QFileInfo::exists(recording->outputFile), c.kept);
        EXPECT_FALSE(env.files.isBeingWritten(recording->outputFile));
        if (c.kept) {
            QFile file(recording->outputFile);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), c.received); // what was written, whole
        }
    }

    // The end of a recorder that was already replaced ends nothing.
    ASSERT_EQ(runTask(handler().startRecord(QStringLiteral("a"))), 0);
    const auto first = env.engine.recordings.last();
    std::optional<int> answer;
    toolkit::fireAndForget(startInto(handler(), QStringLiteral("b"), answer), QStringLiteral("test"));
    ASSERT_TRUE(first->recorder); // its deletion waits for the event loop
    first->recorder->end(QStringLiteral("late"));
    EXPECT_TRUE(handler().isRecording());
    EXPECT_TRUE(env.engine.recordings.last()->running);
    EXPECT_TRUE(testing_support::waitUntil([&] { return answer == DesktopAudioHandler::kRecordStarted; }));
}

TEST_F(AudioHandlerTest, ARecorderThatCannotStartAnswersMinusOneAndNothingRecords)
{
    // No source yet.
    EXPECT_EQ(runTask(handler().startRecord(QStringLiteral("a"))), -1);
    EXPECT_TRUE(env.engine.recordings.isEmpty());

    runTask(handler().prepareAudioContent(env.liveUrl(), true));
    env.engine.recordersStart = false;
    EXPECT_EQ(runTask(handler().startRecord(QStringLiteral("b"))), -1);
    EXPECT_FALSE(handler().isRecording());

    // Without the application's folders there is nowhere to record.
    env.engine.recordersStart = true;
    env.files = DesktopFileManager(); // its folders not found yet
    EXPECT_EQ(runTask(handler().startRecord(QStringLiteral("c"))), -1);
    EXPECT_FALSE(handler().isRecording());
    EXPECT_EQ(env.engine.recordings.size(), 1);
}

TEST_F(AudioHandlerTest, TheStartIsAnsweredOnlyOnceTheRecorderWritesOrCannot)
{
    runTask(handler().prepareAudioContent(env.liveUrl(), true));
    QStringList ended;
    QObject::connect(&handler(), &DesktopAudioHandler::recordingEnded, [&](const QString &reason) { ended.append(reason); });
    env.engine.recordersConfirmStart = false;
    enum class Then {
        writes,
        cannotCreateTheFile,
        sourceFails,
        listenerStops
    };
    const struct
    {
        const char *what;
        Then then;
        int answer;
        bool recording;
    } cases[] = {
        {"it writes", Then::writes, DesktopAudioHandler::kRecordStarted, true},
        {"the folder cannot be written", Then::cannotCreateTheFile, DesktopAudioHandler::kRecordFailed, false},
        {"the source fails first", Then::sourceFails, DesktopAudioHandler::kRecordFailed, false},
        {"the listener stops it first", Then::listenerStops, DesktopAudioHandler::kRecordStopped, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<int> answer;
        toolkit::fireAndForget(startInto(handler(), QStringLiteral("아침_20261214090000"), answer), QStringLiteral("test"));
        testing_support::waitUntil([] { return false; }, 0);
        EXPECT_FALSE(answer.has_value());
        EXPECT_TRUE(handler().isRecording()); // the record button shows it at once
        auto *recorder = env.engine.recordings.last()->recorder.data();
        switch (c.then) {
        case Then::writes: recorder->confirmStart(); break;
        case Then::cannotCreateTheFile: recorder->failWriting(QStringLiteral("cannot create /x/y.mp3: Read-only file system")); break;
        case Then::sourceFails: recorder->end(QStringLiteral("connection refused")); break;
        case Then::listenerStops: runTask(handler().stopRecord()); break;
        }
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(handler().isRecording(), c.recording);
        EXPECT_EQ(QFileInfo::exists(env.engine.recordings.last()->outputFile), c.recording); // an empty file is not left
        runTask(handler().stopRecord());
    }
    // A recording that never started is told by its start's answer, not as one that ended.
    EXPECT_TRUE(ended.isEmpty());
}

TEST_F(AudioHandlerTest, ALiveRecordingIsCutToTheTimeItLastedAtAFrameAndAnEpisodeIsNot)
{
    constexpr int kFrameBytes = 417;
    constexpr double kFrameMs = 1152 / 44.1;
    const QByteArray twentySeconds = mp3Frames(20000);
    const qsizetype sevenSeconds = static_cast<qsizetype>(std::ceil(7000 / kFrameMs)) * kFrameBytes;
    // The wall clock set while it records (a network-time correction, a manual change, a
    // resumed virtual machine) changes nothing of how long it lasted.
    const struct
    {
        const char *what;
        QString url;
        bool live;
        qint64 wallClockStepMs;
        qsizetype size;
    } cases[] = {
        {"live", env.liveUrl(), true, 0, sevenSeconds},
        {"live, the clock set back a minute", env.liveUrl(), true, -60'000, sevenSeconds},
        {"live, the clock set forward an hour", env.liveUrl(), true, 3'600'000, sevenSeconds},
        {"an episode", PlayerEnvironment::podcastUrl(), false, 0, twentySeconds.size()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        runTask(handler().prepareAudioContent(c.url, c.live));
        ASSERT_EQ(runTask(handler().startRecord(QStringLiteral("아침_20261214090000"))), DesktopAudioHandler::kRecordStarted);
        // The recorder takes in at once what the stream buffered, then keeps pace.
        const auto recording = env.engine.recordings.last();
        recording->recorder->write(twentySeconds);
        env.time.advance(3000);
        env.time.clock.step(c.wallClockStepMs);
        env.time.advance(4000);
        runTask(handler().stopRecord());
        EXPECT_EQ(QFileInfo(recording->outputFile).size(), c.size);
        QFile::remove(recording->outputFile);
    }
}

// A stop right after the start (a double click on record whose second press came late) leaves
// a file of a fraction of a second: no recording, and not left behind. What counts is the
// audio the file keeps, after a live recording is cut to the time it lasted.
TEST_F(AudioHandlerTest, AFileOfLessThanASecondOfAudioIsNotLeftBehind)
{
    const struct
    {
        const char *what;
        QString url;
        bool live;
        QByteArray received;
        qint64 lastedMs;
        bool kept;
    } cases[] = {
        {"live, stopped 0.13 s after its start", env.liveUrl(), true, mp3Frames(20000), 130, false},
        {"live, stopped 0.9 s after its start", env.liveUrl(), true, mp3Frames(20000), 900, false},
        {"live, stopped 1.1 s after its start", env.liveUrl(), true, mp3Frames(20000), 1100, true},
        {"an episode that gave 0.9 s", PlayerEnvironment::podcastUrl(), false, mp3Frames(900), 5000, false},
        {"an episode that gave 1.1 s", PlayerEnvironment::podcastUrl(), false, mp3Frames(1100), 5000, true},
        {"something that is not MP3 cannot be measured", PlayerEnvironment::podcastUrl(), false, QByteArray("not audio"), 130, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        runTask(handler().prepareAudioContent(c.url, c.live));
        ASSERT_EQ(runTask(handler().startRecord(QStringLiteral("아침_20261214090000"))), DesktopAudioHandler::kRecordStarted);
        const auto recording = env.engine.recordings.last();
        recording->recorder->write(c.received);
        env.time.advance(c.lastedMs);
        runTask(handler().stopRecord());
        EXPECT_EQ(QFileInfo::exists(recording->outputFile), c.kept);
        QFile::remove(recording->outputFile);
    }
}

} // namespace
