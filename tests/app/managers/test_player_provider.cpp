#include "app/managers/manager_player_provider.h"
#include "app/managers/manager_station.h"
#include "app/navigation/player_dialog_presenter.h"
#include "tests/app/managers/player_test_environment.h"
#include "toolkit/fire_and_forget.h"

#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <vector>

using namespace std::chrono_literals;
using fakes::FakeMediaPlayer;
using player_testing::PlayerEnvironment;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

// Answers every two-button dialog with the scripted button and keeps what was shown.
class ScriptedDialogs final : public PlayerDialogPresenter
{
public:
    QCoro::Task<std::optional<int>> showTwobuttonDialog(QString message, QString first, QString second, bool dismissible) override
    {
        questions.append(QStringList{message, first, second, dismissible ? QStringLiteral("dismissible") : QString()});
        co_return answer;
    }
    bool showOnebuttonDialog(QString message) override
    {
        notices.append(message);
        return true;
    }
    bool closeOnebuttonDialog(const QString &message) override
    {
        closed.append(message);
        return notices.contains(message);
    }

    std::optional<int> answer = 0;
    QList<QStringList> questions;
    QStringList notices;
    QStringList closed;
};

// What an end callback captured, watched from outside it: the callback must not read its
// own captures to find out whether they still exist.
std::weak_ptr<int> s_endCaptureWatch;
bool s_endCaptureAliveAfterSetSrc = false;

class PlayerProviderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        provider.setDialogPresenter(dialogs);
        provider.setOnairProgramIdReader([] { return 4321; });
        runTask(provider.init());
    }

    FakeMediaPlayer &player() { return *env.engine.players.first(); }
    qint64 now() const { return env.time.clock.nowMsecsSinceEpoch(); }
    QString openedUrl() { return player().opened.last().address; }
    int count(const QString &call) { return player().calls.count(call); }
    void settle()
    {
        waitUntil([] { return false; }, 0);
    }

    PlayerEnvironment env;
    StationManager stations;
    PlayerProvider provider{stations, env.connectivity, env.files};
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
};

TEST_F(PlayerProviderTest, PlaysTheCurrentStationLiveAndTicksFiveTimesASecond)
{
    EXPECT_TRUE(provider.handlerInitialized());
    EXPECT_EQ(player().id(), 0);
    EXPECT_EQ(openedUrl(), env.liveUrl());
    EXPECT_EQ(provider.mode(), PlayerMode::radioStreaming);
    EXPECT_EQ(provider.secTimedMachine(), 12000);
    EXPECT_TRUE(provider.isPlaying());
    EXPECT_TRUE(provider.isPlayingUrl(env.liveUrl()));
    EXPECT_EQ(provider.processingState(), PlayerProcessingState::ready);
    EXPECT_EQ(provider.currentTitle(), QStringLiteral("VAV dod"));

    int notifications = 0;
    QObject::connect(&provider, &PlayerProvider::changed, [&] { ++notifications; });
    env.time.advance(1000);
    EXPECT_EQ(notifications, 5);
    EXPECT_EQ(provider.positionTime() + provider.secTimedMachine(), now());
    // The Korea time of day of the moment being heard, whatever the machine's zone.
    const QTime heard = QDateTime::fromMSecsSinceEpoch(provider.positionTime(), QTimeZone(9 * 3600)).time();
    EXPECT_EQ(provider.widgetTimeIn24H().count(), heard.msecsSinceStartOfDay());

    // Before init there is no engine player: nothing plays and setSrc only logs.
    PlayerProvider fresh(stations, env.connectivity, env.files);
    EXPECT_EQ(fresh.processingState(), PlayerProcessingState::loading);
    EXPECT_FALSE(fresh.isPlaying());
    EXPECT_EQ(fresh.duration(), 0ms);
    runTask(fresh.setSrc(env.liveUrl()));
    EXPECT_TRUE(env.log.contains(QStringLiteral("check trying setSrc w/o player Initialized!")));
    EXPECT_EQ(env.engine.players.size(), 1);
}

TEST_F(PlayerProviderTest, SeekToReopensTheLiveStreamUpToFifteenSecondsAndTheTimeShiftStreamBeyond)
{
    constexpr qint64 D = 9000000; // a live stream's time-shift window
    struct Case
    {
        qint64 behind;                  // now - target
        std::optional<qint64> limitAgo; // now - limit
        qint64 offset;
        bool timeShift;
        qint64 seek; // engine position, in the time-shift stream
    };
    const Case cases[] = {
        {15000, {}, 15000, false, 0},
        {15001, {}, 15001, true, D - 15001},
        {90000, {}, 90000, true, D - 90000 + 1000},
        {5000, {}, 12000, false, 0},
        {3 * D, {}, D, true, 30000},
        {600000, 5000, 5000, false, 0}, // a limit less than 12 s ago: below the live offset
        {600000, 300000, 300000, true, D - 300000 + 4000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.behind);
        runTask(provider.setSrc(env.liveUrl()));
        player().seeks.clear();
        const int opened = player().opened.size();
        runTask(provider.seekTo(now() - c.behind, c.limitAgo ? std::optional<qint64>(now() - *c.limitAgo) : std::nullopt));
        EXPECT_EQ(provider.secTimedMachine(), c.offset);
        EXPECT_GT(player().opened.size(), opened);
        EXPECT_EQ(provider.isTimeMachine(), c.timeShift);
        if (c.timeShift) {
            EXPECT_EQ(openedUrl(), env.liveUrl() + QStringLiteral("?DVR"));
            EXPECT_EQ(player().seeks, QList<qint64>{c.seek});
        } else {
            EXPECT_EQ(openedUrl(), env.liveUrl());
            EXPECT_TRUE(player().seeks.isEmpty());
        }
    }
}

TEST_F(PlayerProviderTest, TheTimeMachineReportGoesOncePerEntryIntoTimeShift)
{
    runTask(provider.seekTo(now() - 60000));
    ASSERT_TRUE(waitUntil([&] { return env.timeMachineReports() == 1; }));
    const auto report = env.server.requestsTo(QStringLiteral("/50/99/Data_AppAct_UseTimeMachine.asp")).first();
    EXPECT_EQ(report.queryValue(QStringLiteral("ch")), QStringLiteral("0"));
    EXPECT_EQ(report.queryValue(QStringLiteral("pid")), QStringLiteral("4321"));

    // Further seeks in time-shift keep the source and send nothing.
    const int opened = player().opened.size();
    runTask(provider.seekTo(now() - 120000));
    EXPECT_EQ(player().opened.size(), opened);
    EXPECT_EQ(player().seeks.last(), 9000000 - 120000 + 1000);

    // Back to live by a seek, then in again: a second report.
    runTask(provider.seekTo(now() - 13000));
    EXPECT_FALSE(provider.isTimeMachine());
    runTask(provider.seekTo(now() - 60000));
    ASSERT_TRUE(waitUntil([&] { return env.timeMachineReports() == 2; }));

    // toLive keeps the "?DVR" address and the flag: the next seek sends nothing.
    runTask(provider.toLive());
    settle();
    EXPECT_EQ(provider.secTimedMachine(), 12000);
    EXPECT_TRUE(provider.isTimeMachine());
    EXPECT_EQ(openedUrl(), env.liveUrl() + QStringLiteral("?DVR"));
    runTask(provider.seekTo(now() - 60000));

    // A new source clears it: the next entry reports again.
    runTask(provider.setSrc(env.liveUrl()));
    EXPECT_FALSE(provider.isTimeMachine());
    runTask(provider.seekTo(now() - 60000));
    ASSERT_TRUE(waitUntil([&] { return env.timeMachineReports() == 3; }));
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(env.timeMachineReports(), 3);
}

TEST_F(PlayerProviderTest, SteppingStaysWithinTheWindowAndTheLimit)
{
    constexpr qint64 D = 9000000;
    runTask(provider.seekTo(now() - 40000));
    env.time.advance(200);
    provider.afterTo(30000);
    settle();
    EXPECT_EQ(provider.secTimedMachine(), 12000); // clamped to live
    EXPECT_EQ(openedUrl(), env.liveUrl());

    env.time.advance(200);
    provider.beforeTo(30000, now() - 20000); // the programme began 20 s ago
    settle();
    EXPECT_EQ(provider.secTimedMachine(), 20000);

    env.time.advance(200);
    provider.beforeTo(2 * D);
    settle();
    EXPECT_EQ(provider.secTimedMachine(), D);

    provider.toStart(now() - 10LL * 3600 * 1000); // began before the window: its oldest moment
    settle();
    EXPECT_EQ(provider.secTimedMachine(), D);
    provider.toStart(now() - 3600 * 1000);
    settle();
    EXPECT_EQ(provider.secTimedMachine(), 3600 * 1000);

    // A podcast seeks within [0, D - 750 ms]; a forward step stops at the limit when the
    // position lies before it.
    runTask(provider.setSrc(PlayerEnvironment::podcastUrl(), std::nullopt, PlayerMode::podcastPlayer));
    player().setDuration(60000);
    for (const auto &[target, landed] : {std::pair<qint64, qint64>{59900, 59250}, {-5, 0}, {30000, 30000}}) {
        runTask(provider.seekTo(target));
        EXPECT_EQ(player().seeks.last(), landed);
    }
    player().setPosition(10000);
    runTask(provider.seekTo(15000, 20000));
    EXPECT_EQ(player().seeks.last(), 20000);
    player().setPosition(25000);
    provider.afterTo(30000, 20000);
    settle();
    EXPECT_EQ(player().seeks.last(), 55000);
}

// Steps taken while the stream they asked for opens (the engine holds it) only move the
// target: the newest one is opened, once, also when it went back to live meanwhile.
TEST_F(PlayerProviderTest, StepsWhileTheStreamOpensMoveTheTargetAndOnlyTheNewestIsOpened)
{
    const QString timeShift = QStringLiteral("open ") + env.liveUrl() + QStringLiteral("?DVR");
    const QString live = QStringLiteral("open ") + env.liveUrl();
    const struct
    {
        const char *what;
        QList<qint64> behind; // each seek's distance behind live, in order
        QStringList opens;
        qint64 offset;
    } cases[] = {
        {"further back", {60000, 90000, 120000}, {timeShift}, 120000},
        {"back to live", {60000, 90000, 13000}, {timeShift, live}, 13000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        runTask(provider.setSrc(env.liveUrl()));
        player().foldsOpening = true;
        player().takeCalls();
        player().seeks.clear();
        for (const qint64 behind : c.behind) {
            toolkit::fireAndForget(provider.seekTo(now() - behind), QStringLiteral("test"));
            settle();
        }
        EXPECT_EQ(provider.secTimedMachine(), c.offset);
        EXPECT_TRUE(player().seeks.isEmpty());
        // Each stream opened plays at last.
        for (int opened = 0; opened < c.opens.size(); ++opened) {
            player().setState({true, true, false, false});
            settle();
        }
        EXPECT_EQ(player().takeCalls().filter(QStringLiteral("open ")), c.opens);
        EXPECT_EQ(provider.secTimedMachine(), c.offset);
        EXPECT_EQ(provider.isTimeMachine(), c.offset > PlayerProvider::kTimeShiftFromMs);
        if (c.offset > PlayerProvider::kTimeShiftFromMs)
            EXPECT_EQ(player().seeks, QList<qint64>{9000000 - c.offset + 1000});
        else
            EXPECT_TRUE(player().seeks.isEmpty());
        player().foldsOpening = false;
    }
}

TEST_F(PlayerProviderTest, TheReturnToLiveIsArmedOncePerOffset)
{
    runTask(provider.seekTo(now() - 60000));
    provider.setToLiveTask(10s);
    provider.setToLiveTask(5s); // same offset: already armed
    EXPECT_TRUE(provider.isToLiveArmed());
    env.time.advance(9999);
    EXPECT_EQ(provider.secTimedMachine(), 60000);
    player().calls.clear();
    env.time.advance(1);
    settle();
    EXPECT_FALSE(provider.isToLiveArmed());
    EXPECT_EQ(provider.secTimedMachine(), 12000);
    EXPECT_EQ(player().calls, QStringList({QStringLiteral("stop"), QStringLiteral("pause"),
                                           QStringLiteral("open ") + env.liveUrl() + QStringLiteral("?DVR"), QStringLiteral("play")}));

    // A new offset arms anew; a player that is not playing stays where it is.
    runTask(provider.seekTo(now() - 70000));
    provider.setToLiveTask(1s);
    EXPECT_TRUE(provider.isToLiveArmed());
    player().pause();
    env.time.advance(1000);
    EXPECT_EQ(provider.secTimedMachine(), 70000);
    provider.setToLiveTask(1s);
    EXPECT_TRUE(provider.isToLiveArmed());
    provider.resetToLiveTask();
    EXPECT_FALSE(provider.isToLiveArmed());
}

TEST_F(PlayerProviderTest, CheckStopPausesNetworkPlaybackAtMostOnceInTwoSeconds)
{
    runTask(provider.checkStop());
    runTask(provider.checkStop());
    EXPECT_EQ(count(QStringLiteral("pause")), 1);
    env.time.advance(1999);
    runTask(provider.checkStop());
    EXPECT_EQ(count(QStringLiteral("pause")), 1);
    env.time.advance(1);
    runTask(provider.checkStop());
    EXPECT_EQ(count(QStringLiteral("pause")), 2);

    // A recorded file keeps playing.
    const QString file = QDir(env.recordFolder()).filePath(QStringLiteral("a.mp3"));
    QFile(file).open(QIODevice::WriteOnly);
    runTask(provider.setSrc(file, std::nullopt, PlayerMode::podcastPlayer));
    env.time.advance(2000);
    runTask(provider.checkStop());
    EXPECT_EQ(count(QStringLiteral("pause")), 2);
    EXPECT_TRUE(provider.isPlaying());
}

TEST_F(PlayerProviderTest, APodcastCallsOnEndOncePerEndAndWhenItIsReplaced)
{
    QStringList ends;
    runTask(provider.setSrc(
        PlayerEnvironment::podcastUrl(), 30, PlayerMode::podcastPlayer,
        [&] { ends.append(QStringLiteral("end, sources %1").arg(player().opened.size())); },
        PlayingContentInfo{QStringLiteral("팟캐스트"), QStringLiteral("1화"), QStringLiteral("http://img.test/t.png")}));
    EXPECT_EQ(player().seeks, QList<qint64>{30000});
    EXPECT_EQ(provider.currentSubTitle(), QStringLiteral("1화"));
    player().setDuration(60000);
    player().complete();
    env.time.advance(1000);
    EXPECT_EQ(ends.size(), 1);

    // Played again (opened again: its stream had ended), it is armed again; replacing the
    // source calls it before the new one opens.
    const int sourcesAtTheEnd = player().opened.size();
    runTask(provider.play());
    env.time.advance(200);
    EXPECT_TRUE(static_cast<bool>(provider.onEnd()));
    const int sources = player().opened.size();
    EXPECT_EQ(sources, sourcesAtTheEnd + 1);
    runTask(provider.setSrc(env.liveUrl()));
    EXPECT_EQ(ends, QStringList({QStringLiteral("end, sources %1").arg(sourcesAtTheEnd), QStringLiteral("end, sources %1").arg(sources)}));
    EXPECT_FALSE(static_cast<bool>(provider.onEnd()));
    EXPECT_EQ(provider.mode(), PlayerMode::radioStreaming);
}

TEST_F(PlayerProviderTest, AnEndCallbackThatSetsANewSourceRunsToItsEnd)
{
    // The recorded-file player returns to the former source from its end callback.
    auto capture = std::make_shared<int>(1);
    s_endCaptureWatch = capture;
    s_endCaptureAliveAfterSetSrc = false;
    runTask(provider.setSrc(PlayerEnvironment::podcastUrl(), std::nullopt, PlayerMode::podcastPlayer,
                            [this, capture = std::move(capture)] {
                                toolkit::fireAndForget(provider.setSrc(env.liveUrl()), QStringLiteral("test"));
                                s_endCaptureAliveAfterSetSrc = !s_endCaptureWatch.expired();
                            }));
    player().setDuration(60000);
    player().complete();
    env.time.advance(200);
    settle();
    EXPECT_TRUE(s_endCaptureAliveAfterSetSrc);
    EXPECT_EQ(openedUrl(), env.liveUrl());
    EXPECT_EQ(provider.mode(), PlayerMode::radioStreaming);
    EXPECT_FALSE(static_cast<bool>(provider.onEnd()));
}

TEST_F(PlayerProviderTest, ALiveStreamThatCannotBeOpenedAgainShowsTheFailureDialogUntilItPlaysAgain)
{
    runTask(provider.seekTo(now() - 60000));
    const QString dvr = env.liveUrl() + QStringLiteral("?DVR");
    ASSERT_EQ(openedUrl(), dvr);
    int notifications = 0;
    QObject::connect(&provider, &PlayerProvider::changed, [&] { ++notifications; });

    // The first try reopens the time-shift stream as far behind live as before.
    player().complete();
    env.time.advance(DesktopAudioHandler::kReopenPausesMs.front());
    EXPECT_EQ(openedUrl(), dvr);
    EXPECT_EQ(provider.secTimedMachine(), 60000);
    EXPECT_TRUE(dialogs->notices.isEmpty());
    for (const qint64 pause : std::vector<qint64>(DesktopAudioHandler::kReopenPausesMs.begin() + 1, DesktopAudioHandler::kReopenPausesMs.end())) {
        player().fail(QStringLiteral("connection refused"));
        env.time.advance(pause);
    }
    const int before = notifications;
    player().fail(QStringLiteral("connection refused"));
    EXPECT_EQ(notifications, before + 1); // at once, not at the next tick
    const QString failure = PlayerProvider::kPlaybackFailureText + QStringLiteral("라이브 방송에 연결할 수 없습니다");
    EXPECT_EQ(dialogs->notices, QStringList{failure});
    EXPECT_FALSE(provider.isPlaying());

    // The play button starts it again; once audio flows, the dialog closes.
    runTask(provider.play());
    settle();
    EXPECT_TRUE(provider.isPlaying());
    EXPECT_EQ(openedUrl(), dvr);
    EXPECT_TRUE(dialogs->closed.isEmpty());
    const int beforeBack = notifications;
    Q_EMIT player().positionChanged(1000);
    EXPECT_EQ(dialogs->closed, QStringList{failure});
    EXPECT_EQ(notifications, beforeBack + 1);
    EXPECT_TRUE(env.log.contains(QStringLiteral("the radio plays again; the failure dialog is closed")));
    EXPECT_EQ(dialogs->notices.size(), 1);
}

// A stream that stops on its own behind live (its position stands still, it ends, the engine
// fails) or is opened again because the wall clock was set back is opened as far behind live
// as before, with the time-shift kept: the moment
// heard has moved on by the time the outage took. Only the listener's pause returns to live.
TEST_F(PlayerProviderTest, AStreamThatStopsOnItsOwnBehindLiveGoesOnAsFarBehind)
{
    constexpr qint64 D = 9000000; // a live stream's time-shift window
    const QString dvr = env.liveUrl() + QStringLiteral("?DVR");
    const struct
    {
        const char *what;
        std::function<void(FakeMediaPlayer &)> stop;
        qint64 noticedAfterMs;
    } cases[] = {
        {"a stall", [](FakeMediaPlayer &) {}, DesktopAudioHandler::kStallMs},
        {"an end", [](FakeMediaPlayer &p) { p.complete(); }, 0},
        {"a failure", [](FakeMediaPlayer &p) { p.fail(QStringLiteral("connection reset")); }, 0},
        // The engine's reloads of the playlist would stall for the step's length, again and again.
        {"the wall clock set back ten minutes", [this](FakeMediaPlayer &) { env.time.clock.step(-10 * 60000); },
         DesktopAudioHandler::kWallClockWatchMs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        runTask(provider.setSrc(env.liveUrl()));
        runTask(provider.seekTo(now() - 8 * 60000));
        ASSERT_EQ(openedUrl(), dvr);
        ASSERT_EQ(provider.secTimedMachine(), 8 * 60000);
        player().seeks.clear();
        const qsizetype opened = player().opened.size();
        c.stop(player());
        env.time.advance(c.noticedAfterMs + DesktopAudioHandler::kReopenPausesMs.front());
        EXPECT_EQ(player().opened.size(), opened + 1);
        EXPECT_EQ(openedUrl(), dvr);
        EXPECT_EQ(provider.secTimedMachine(), 8 * 60000);
        EXPECT_EQ(provider.positionTime(), now() - 8 * 60000);
        EXPECT_TRUE(provider.isTimeMachine());
        // One second later per whole minute beyond the live offset, as seekTo lands.
        EXPECT_EQ(player().seeks, QList<qint64>{D - 8 * 60000 + 7000});
    }
    EXPECT_TRUE(dialogs->notices.isEmpty());

    // The listener's pause still resumes at live.
    runTask(provider.pause());
    EXPECT_EQ(provider.secTimedMachine(), 12000);
    runTask(provider.play());
    settle();
    EXPECT_EQ(provider.secTimedMachine(), 12000);
    EXPECT_EQ(player().seeks, QList<qint64>{D - 8 * 60000 + 7000});
}

// The server came back with a shorter window (it was started again): the moment to go on
// from is gone, so playback goes on from the oldest moment there is, and the listener is told.
// A reopened stream that the listener paused before it could be sought stays at live.
TEST_F(PlayerProviderTest, AMomentThatLeftTheWindowDuringAnOutageGoesOnFromTheOldestAndIsTold)
{
    runTask(provider.seekTo(now() - 8 * 60000));
    player().seekableOnOpen = false;
    player().seeks.clear();
    player().fail(QStringLiteral("connection reset"));
    env.time.advance(DesktopAudioHandler::kReopenPausesMs.front());
    ASSERT_EQ(openedUrl(), env.liveUrl() + QStringLiteral("?DVR"));
    EXPECT_TRUE(player().seeks.isEmpty()); // not before it can be sought
    int notifications = 0;
    QObject::connect(&provider, &PlayerProvider::changed, [&] { ++notifications; });
    player().setDuration(5 * 60000);
    player().setSeekable(true);
    EXPECT_EQ(provider.secTimedMachine(), 5 * 60000);
    EXPECT_EQ(provider.positionTime(), now() - 5 * 60000);
    EXPECT_EQ(player().seeks, QList<qint64>{4000});
    EXPECT_TRUE(provider.isTimeMachine());
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(dialogs->notices, QStringList{PlayerProvider::kTimeShiftWindowLeftText});

    // Paused while the reopened stream cannot be sought yet: play goes to live, and the stream
    // that becomes seekable then is not sought back.
    player().seeks.clear();
    player().fail(QStringLiteral("connection reset"));
    env.time.advance(DesktopAudioHandler::kReopenPausesMs.front());
    runTask(provider.pause());
    runTask(provider.play());
    settle();
    player().setSeekable(true);
    EXPECT_EQ(provider.secTimedMachine(), 12000);
    EXPECT_TRUE(player().seeks.isEmpty());
    EXPECT_EQ(dialogs->notices.size(), 1);
}

TEST_F(PlayerProviderTest, ARecordingThatStopsOnItsOwnNotifiesAtOnceAndTellsTheListener)
{
    struct Case
    {
        const char *what;
        QByteArray written;
        bool fileFailed;
        QString notice;
    };
    const QString kept = PlayerProvider::kRecordingKeptText;
    const Case cases[] = {
        {"the disk filled up", testing_support::mp3Frames(1000), true, PlayerProvider::kRecordingNotWritableText + kept},
        {"the source ended", testing_support::mp3Frames(1000), false, PlayerProvider::kRecordingStoppedText + kept},
        {"the source failed before any audio", {}, false, PlayerProvider::kRecordingStoppedText},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs->notices.clear();
        ASSERT_EQ(runTask(provider.startRecord(QStringLiteral("아침 방송_20261214090000"))), 0);
        env.time.advance(1000);
        auto *recorder = env.engine.recordings.last()->recorder.data();
        recorder->write(c.written);
        int notifications = 0;
        const auto counting = QObject::connect(&provider, &PlayerProvider::changed, [&] { ++notifications; });
        if (c.fileFailed)
            recorder->failWriting(QStringLiteral("cannot write: No space left on device"));
        else
            recorder->end(QStringLiteral("the source ended"));
        EXPECT_EQ(notifications, 1);
        QObject::disconnect(counting);
        EXPECT_FALSE(provider.audioHandler()->isRecording());
        EXPECT_EQ(dialogs->notices, QStringList{c.notice});
    }

    // Stopped by the listener: a file that holds the time recorded is nothing to tell; none
    // kept is, and so is one clearly shorter than the time recorded, by the time the stop is
    // done.
    const struct
    {
        const char *what;
        QByteArray written;
        qint64 recordedMs;
        QStringList notices;
    } stops[] = {
        {"a second of audio", testing_support::mp3Frames(1000), 1500, {}},
        {"less than a second", testing_support::mp3Frames(400), 1500, {PlayerProvider::kRecordingTooShortText}},
        {"nothing", {}, 1500, {PlayerProvider::kRecordingTooShortText}},
        {"two seconds short of sixty", testing_support::mp3Frames(58000), 60000, {}},
        {"a quarter short of sixty", testing_support::mp3Frames(45000), 60000, {PlayerProvider::kRecordingShortText.arg(60).arg(45)}},
    };
    for (const auto &stop : stops) {
        SCOPED_TRACE(stop.what);
        ASSERT_EQ(runTask(provider.startRecord(QStringLiteral("b"))), 0);
        env.engine.recordings.last()->recorder->write(stop.written);
        env.time.advance(stop.recordedMs);
        dialogs->notices.clear();
        runTask(provider.stopRecord());
        EXPECT_EQ(dialogs->notices, stop.notices);
    }
}

TEST_F(PlayerProviderTest, PauseAndSeekAskBeforeTheyEndARecording)
{
    ASSERT_EQ(runTask(provider.startRecord(QStringLiteral("아침 방송_20261214090000"))), 0);
    dialogs->answer = 1; // "아니오"
    runTask(provider.pause());
    runTask(provider.seekTo(now() - 60000));
    dialogs->answer = std::nullopt; // dismissed, or no root navigator
    runTask(provider.pause());
    EXPECT_EQ(dialogs->questions.size(), 3);
    EXPECT_EQ(dialogs->questions.first(), QStringList({PlayerProvider::kStopRecordingQuestion, QStringLiteral("예"),
                                                       QStringLiteral("아니오"), QStringLiteral("dismissible")}));
    EXPECT_EQ(count(QStringLiteral("pause")), 0);
    EXPECT_EQ(provider.secTimedMachine(), 12000);
    EXPECT_TRUE(provider.audioHandler()->isRecording());

    dialogs->answer = 0; // "예"
    runTask(provider.pause());
    EXPECT_EQ(count(QStringLiteral("pause")), 1);
    EXPECT_FALSE(provider.audioHandler()->isRecording());

    // toLive ends a recording without asking; a recording that did not start asks nothing.
    runTask(provider.play());
    ASSERT_EQ(runTask(provider.startRecord(QStringLiteral("b"))), 0);
    runTask(provider.toLive());
    settle();
    EXPECT_FALSE(provider.audioHandler()->isRecording());
    env.engine.recordersStart = false;
    EXPECT_EQ(runTask(provider.startRecord(QStringLiteral("c"))), -1);
    runTask(provider.pause());
    EXPECT_EQ(dialogs->questions.size(), 4);

    // Without the dialog layer the question cannot be asked, so the recording goes on.
    env.engine.recordersStart = true;
    provider.setDialogPresenter(nullptr);
    runTask(provider.play());
    ASSERT_EQ(runTask(provider.startRecord(QStringLiteral("d"))), 0);
    runTask(provider.pause());
    EXPECT_TRUE(provider.audioHandler()->isRecording());
}

TEST_F(PlayerProviderTest, FailuresShowThePlaybackFailureDialogOrStopTheNetworkSource)
{
    const int opened = player().opened.size();
    runTask(provider.setSrc(QString()));
    EXPECT_EQ(dialogs->notices, QStringList{PlayerProvider::kPlaybackFailureText + QStringLiteral("url empty")});
    EXPECT_TRUE(env.log.contains(QStringLiteral("url is empty")));
    EXPECT_EQ(player().opened.size(), opened);
    EXPECT_TRUE(provider.isPlaying()); // the previous source goes on

    // No internet behind the connection: the new network source is paused at once.
    platform::AppConfig offline = platform::config();
    offline.probeAddresses = {QStringLiteral("http://127.0.0.1:%1").arg(fakes::FakeHttpServer::closedPort())};
    testing_support::ScopedConfig scoped(offline);
    runTask(provider.setSrc(PlayerEnvironment::podcastUrl(), std::nullopt, PlayerMode::podcastPlayer));
    EXPECT_FALSE(provider.isPlaying());
    EXPECT_EQ(count(QStringLiteral("pause")), 1);

    // play() without a connection only runs the stop check.
    env.time.advance(2000);
    env.network.setKind(platform::ConnectivityKind::none);
    ASSERT_TRUE(waitUntil([&] { return env.connectivity.connectivityResult() == platform::ConnectivityKind::none; }));
    player().calls.clear();
    runTask(provider.play());
    EXPECT_EQ(player().calls, QStringList{QStringLiteral("pause")});
}

TEST_F(PlayerProviderTest, AChannelChangedWhileTheNetworkIsSilentPausesAndSaysWhy)
{
    QStringList told;
    env.connectivity.setStopperDialogPresenter([&](const QString &message, std::function<void()>) { told.append(message); });
    runTask(provider.play());
    ASSERT_TRUE(provider.isPlaying());

    // The machine still says it is connected, but nothing answers the probes.
    platform::AppConfig silent = platform::config();
    silent.probeAddresses = {QStringLiteral("http://127.0.0.1:%1").arg(fakes::FakeHttpServer::closedPort())};
    auto scoped = std::make_unique<testing_support::ScopedConfig>(silent);
    stations.setCurrentChannelIndex(1);
    runTask(provider.onStationChange());
    EXPECT_FALSE(provider.isPlaying());
    EXPECT_EQ(told, QStringList{ConnectivityManager::kDisconnectedStopperMessage});

    // The network answers again: nothing starts the radio by itself, and nothing more is said.
    scoped.reset();
    player().calls.clear();
    env.time.advance(10000);
    EXPECT_FALSE(provider.isPlaying());
    EXPECT_FALSE(player().calls.contains(QStringLiteral("play")));
    EXPECT_EQ(told.size(), 1);

    // The listener's play brings it back.
    runTask(provider.play());
    EXPECT_TRUE(provider.isPlaying());
    EXPECT_EQ(told.size(), 1);
}

TEST(PlayerProviderText, ToStrPadsToEightCharacters)
{
    EXPECT_EQ(PlayerProvider::toStr(9h + 5min + 7s), QStringLiteral("09:05:07"));
    EXPECT_EQ(PlayerProvider::toStr(0ms), QStringLiteral("00:00:00"));
    EXPECT_EQ(PlayerProvider::toStr(100h + 59s + 999ms), QStringLiteral("100:00:59"));
    EXPECT_EQ(toString(PlayerMode::podcastPlayer), QStringLiteral("PlayerMode.podcastPlayer"));
}

} // namespace
