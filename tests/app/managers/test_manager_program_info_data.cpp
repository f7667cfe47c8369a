#include "app/apis/api_base.h"
#include "app/managers/manager_alarm.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_cache_data_api.h"
#include "app/managers/manager_healty_check_service.h"
#include "app/managers/manager_program_info_data.h"
#include "app/managers/manager_real_time.h"
#include "app/managers/manager_socket.h"
#include "app/sockets/socket_onair_song_info_update.h"
#include "platform/platform_services.h"
#include "platform/wall_clock.h"
#include "testkit/fake_time.h"
#include "tests/app/managers/program_data_fixture.h"
#include "tests/app/sockets/socket_test.h"
#include "tests/support/fresh_process_state.h"
#include "tests/support/machine_zone.h"
#include "tests/support/test_config.h"
#include "tests/support/test_helpers.h"
#include "tools/standin/standin_servers.h"

#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

using namespace program_data_testing;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

constexpr quint8 kSongStatus = 0xFF;
constexpr quint8 kPollStatus = 0xFC;

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

void setAllWebOnly(bool on)
{
    AppManager::webOnlyProgNow = AppManager::webOnlyOnAirSong = AppManager::webOnlyVisibleRadio = AppManager::webOnlyPoll =
        AppManager::webOnlyNew = on;
}

// The live data service on virtual time, with the HTTP information caches and the socket
// server faked on loopback.
class ProgramDataTest : public SocketServerTest
{
protected:
    void SetUp() override
    {
        SocketServerTest::SetUp();
        ASSERT_TRUE(http.listen());
        platform::AppConfig settings = testing_support::ScopedConfig::allAt(http.origin());
        settings.socketPort = server.port();
        config.reset();
        config.emplace(settings);
        AuthManager::initializeDevice();
        serveSchedules(http);
        http.route(kTermBannerPath, [](const fakes::RecordedRequest &request) {
            return fakes::FakeReply::json(json(QJsonObject{{"SubBanner", QJsonArray{QJsonObject{{"AdverID", 100 + intQuery(request, "ch")}}}}}));
        });
        time.clock.set(koreaMs(10, 30));
        QObject::connect(&data, &ProgramInfoDataManager::changed, [this] { ++notifications; });
    }
    void start(int channel, int region) { runTask(data.onStationChanged(channel, region, true)); }

    // One scheduler tick and the real traffic it causes.
    void tick()
    {
        time.advance(1000);
        ASSERT_TRUE(waitUntil([&] { return !sockets.isTickRunning() && !polls.isTickRunning(); }));
    }

    // Moves virtual time forward to a moment in Korea, firing every timer on the way.
    void advanceTo(qint64 koreaMsSinceEpoch) { time.advance(koreaMsSinceEpoch - time.clock.nowMsecsSinceEpoch()); }

    int requestsTo(const QString &path) const { return http.requestsTo(path).size(); }

    // Waits until the channel's banners have arrived (and with them their notification).
    bool bannersArrived(int channel)
    {
        const bool arrived = waitUntil([&] { return data.termBanners() && data.termBanners()->value(0).adverID == 100 + channel; });
        time.advance(0);
        return arrived;
    }

    // Connects channel 1 of region 0 by socket, then by polling, and checks the data of the
    // first tick each way.
    void connectBothWays(const std::function<void()> &check)
    {
        sockets.setServerIP(QStringLiteral("127.0.0.1"));
        for (bool webOnly : {false, true}) {
            SCOPED_TRACE(webOnly ? "polling" : "socket");
            setAllWebOnly(webOnly);
            start(1, 0);
            tick();
            check();
            data.disconnectLiveServer();
            time.advance(1000);
        }
    }

    template<typename Item>
    static const Item *itemOf(const std::vector<std::shared_ptr<Item>> &items, const QString &id)
    {
        for (const auto &item : items) {
            if (item->id == id && !item->removed)
                return item.get();
        }
        return nullptr;
    }

    testing_support::FreshProcessState processState;
    fakes::FakeHttpServer http;
    bool playing = true;
    int notifications = 0; // delivered notifications of the data service
    SocketManager sockets;
    CacheDataApiManager polls;
    HealtyCheckService health{[this] { return playing; }};
    ProgramInfoDataManager data{sockets, polls, health, [this] { return playing; }};
};

TEST_F(ProgramDataTest, StationChangesRegisterEachStreamItsWayAndRefetchTheSchedulesOnlyForANewRegion)
{
    AppManager::webOnlyOnAirSong = true;
    AppManager::webOnlyPoll = true;
    sockets.setServerIP(QStringLiteral("127.0.0.1"));
    start(0, 0);
    time.advance(0);
    EXPECT_EQ(requestsTo(kProgramPath), 3);
    EXPECT_EQ(data.channelTimeTables().at(2).getOnairProgramTimeInfo(AppManager::currentTime())->program.pid, 22);
    for (const char *id : {"os", "p"})
        EXPECT_TRUE(polls.isRegistered(QString::fromLatin1(id))) << id;
    for (const char *id : {"pc", "vr", "nn"})
        EXPECT_TRUE(sockets.isRegistered(QString::fromLatin1(id))) << id;
    EXPECT_TRUE(data.isLiveDataConnected());
    ASSERT_TRUE(bannersArrived(0));

    // Another channel in the same region: new streams and banners, the same schedules.
    data.onReceiveOnairSongData(QJsonObject{{"Title", "눈"}}, 0, 0);
    ASSERT_TRUE(data.onairSong());
    runTask(data.onStationChanged(1, 0));
    time.advance(0);
    EXPECT_EQ(requestsTo(kProgramPath), 3);
    EXPECT_FALSE(data.onairSong()) << "each connection starts empty";
    EXPECT_EQ(itemOf(polls.cacheDataApis(), QStringLiteral("os"))->ch, 1);
    EXPECT_EQ(itemOf(sockets.sockets(), QStringLiteral("vr"))->socket->ch(), 1);
    ASSERT_TRUE(bannersArrived(1));
    EXPECT_EQ(requestsTo(kTermBannerPath), 2);

    // A record of the earlier channel is dropped with its line and notifies nobody.
    log.clear();
    time.advance(0);
    data.onReceiveOnairSongData(QJsonObject{{"Title", "비"}}, 0, 0);
    EXPECT_TRUE(log.contains(QStringLiteral("onReceiveOnairSongData socket wait update [currentCH : 1, oldCH : 0]")));
    EXPECT_FALSE(data.onairSong());
    EXPECT_FALSE(data.hasPendingNotification());
    data.onReceiveOnairSongData(QJsonObject{{"Title", "비"}}, 0, 1);
    EXPECT_EQ(data.onairSong()->title, QStringLiteral("비"));
    EXPECT_TRUE(data.hasPendingNotification());

    // A new region: the three schedules of that region first, the streams afterwards.
    log.clear();
    runTask(data.onStationChanged(1, 3));
    time.advance(0);
    EXPECT_EQ(requestsTo(kProgramPath), 6);
    EXPECT_EQ(http.requestsTo(kProgramPath).last().queryValue("station"), QStringLiteral("3"));
    EXPECT_EQ(data.channelTimeTables().at(0).getOnairProgramTimeInfo(AppManager::currentTime())->program.pid, 3002);
    EXPECT_EQ(itemOf(sockets.sockets(), QStringLiteral("nn"))->socket->station(), 3);
    const QStringList lines = log.plainLines();
    const auto indexOf = [&](const QString &fragment) {
        for (int i = 0; i < lines.size(); ++i) {
            if (lines.at(i).contains(fragment))
                return i;
        }
        return -1;
    };
    EXPECT_LT(indexOf(QStringLiteral("download prog ALL info station: 3 channel: 2")), indexOf(QStringLiteral("add new Socket [vr")));
    EXPECT_EQ(requestsTo(kTermBannerPath), 2) << "the channel did not change";
}

TEST_F(ProgramDataTest, NothingHappensWhileStartingOrInSafeMode)
{
    for (AppRunningState state : {AppRunningState::init, AppRunningState::safe}) {
        SCOPED_TRACE(toString(state).toStdString());
        AppManager::setAppRunningState(state);
        start(1, 2);
        time.advance(0);
        EXPECT_EQ(http.requests().size(), 0);
        EXPECT_EQ(data.currentChannelIndex(), -1);
        EXPECT_TRUE(polls.cacheDataApis().empty());
        EXPECT_TRUE(sockets.sockets().empty());
    }
}

TEST_F(ProgramDataTest, LiveDataIsConnectedOnlyWhileLiveAndRunningAndNeverWhileBlocked)
{
    setAllWebOnly(true);
    data.onIsLiveChanged(-1, true, -1); // before the first station change: nothing
    EXPECT_TRUE(polls.cacheDataApis().empty());
    start(0, 0);
    time.advance(0);
    ASSERT_TRUE(data.isLiveDataConnected());

    struct Case
    {
        AppRunningState state;
        bool live;
        bool connected;
    };
    const Case cases[] = {
        {AppRunningState::normal, false, false},
        {AppRunningState::normal, true, true},
        {AppRunningState::background, true, true},
        {AppRunningState::safe, true, false},
        {AppRunningState::background, false, false},
        {AppRunningState::init, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(toString(c.state).toStdString() + (c.live ? " live" : " behind"));
        AppManager::setAppRunningState(c.state);
        data.onIsLiveChanged(0, c.live, 0);
        time.advance(0);
        EXPECT_EQ(data.isLiveDataConnected(), c.connected);
        EXPECT_TRUE(polls.isRegistered(QStringLiteral("pc"))) << "the programme now always stays";
    }

    // The server blocks data requests: the live streams go and a station change only brings
    // the programme now back; the one-off download still runs.
    AppManager::setAppRunningState(AppRunningState::normal);
    data.onIsLiveChanged(0, true, 0);
    ASSERT_TRUE(data.isLiveDataConnected());
    health.socketDisable();
    data.updateDataReqBlocked();
    EXPECT_FALSE(data.isLiveDataConnected());
    runTask(data.onStationChanged(2, 0));
    time.advance(0);
    EXPECT_FALSE(data.isLiveDataConnected());
    EXPECT_EQ(itemOf(polls.cacheDataApis(), QStringLiteral("pc"))->ch, 2);
    http.route(kSongPath, fakes::FakeReply::json(R"({"Title":"눈"})"));
    runTask(data.downloadLiveData(2, 0));
    EXPECT_EQ(data.onairSong()->title, QStringLiteral("눈"));
}

TEST_F(ProgramDataTest, PlayerNotificationsDuringABusyTickRegisterTheLiveStreamsOnce)
{
    // Every check waits 3 s for a connection that never opens, so a running tick stays busy.
    scriptConnections(false);
    struct Case
    {
        const char *name;
        bool liveAtTheEnd;
    };
    const Case cases[] = {
        {"live again: registered once, the data kept", true},
        {"behind live again before they were added: taken out once added", false},
    };
    const QStringList liveIds{QStringLiteral("vr"), QStringLiteral("os"), QStringLiteral("p"), QStringLiteral("nn")};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SocketManager socketsOfCase;
        CacheDataApiManager pollsOfCase;
        ProgramInfoDataManager live{socketsOfCase, pollsOfCase, health, [] { return true; }};
        socketsOfCase.setServerIP(QStringLiteral("127.0.0.1"));
        runTask(live.onStationChanged(0, 0, true));
        live.onIsLiveChanged(0, false, 0); // playback behind live
        ASSERT_FALSE(live.isLiveDataConnected());
        time.advance(1000);
        ASSERT_TRUE(socketsOfCase.isTickRunning());

        // Back to live while the tick runs; the player notifies every 200 ms meanwhile.
        log.clear();
        for (int notification = 0; notification < 15; ++notification) {
            live.onIsLiveChanged(0, true, 0);
            EXPECT_TRUE(live.isLiveDataConnected());
            if (notification == 0)
                live.onReceiveOnairSongData(QJsonObject{{"Title", "눈"}}, 0, 0);
        }
        EXPECT_TRUE(live.onairSong()) << "the live data stays";
        if (!c.liveAtTheEnd) {
            live.onIsLiveChanged(0, false, 0);
            EXPECT_FALSE(live.isLiveDataConnected());
        }
        // The additions land when the tick is over.
        for (int step = 0; step < 60 && !log.contains(QStringLiteral("add new Socket [")); ++step)
            time.advance(500);
        EXPECT_EQ(log.count(QStringLiteral("add new Socket [")), 4);
        for (const QString &id : liveIds)
            EXPECT_EQ(socketsOfCase.isRegistered(id), c.liveAtTheEnd) << id.toStdString();
        EXPECT_EQ(live.isLiveDataConnected(), c.liveAtTheEnd);
        EXPECT_EQ(live.onairSong().has_value(), c.liveAtTheEnd);
    }
}

TEST_F(ProgramDataTest, LiveDataArrivesByPollingAndBySocket)
{
    http.route(kSongPath, fakes::FakeReply::json(R"({"Title":"눈"})"));
    server.setStream(kSongStatus, 0, 1, 5, QByteArrayLiteral(R"({"Title":"눈"})"));
    connectBothWays([&] {
        ASSERT_TRUE(data.onairSong());
        EXPECT_EQ(data.onairSong()->title, QStringLiteral("눈"));
    });
}

TEST_F(ProgramDataTest, AListenerOfAnEarlierChannelLeavesTheCurrentValueAlone)
{
    sockets.setServerIP(QStringLiteral("127.0.0.1"));
    server.setStream(kPollStatus, 0, 0, 5, QByteArray()); // channel 0: "no poll", late
    fakes::FakeSocketServer::ReplyScript late;
    late.delayMs = 1500; // between two ticks
    server.setDataScript(late);
    start(0, 0);

    // Channel 0's poll check is waiting for its data when the listener switches to channel 1.
    time.advance(1000);
    const QByteArray pollDataRequest = QByteArray::fromHex("00030000");
    ASSERT_TRUE(waitUntil([&] { return server.messages().contains(pollDataRequest); }));
    runTask(data.onStationChanged(1, 0));
    data.onReceivePollData(QJsonObject{{"eventTitle", "점심"}}, 0, 1);
    ASSERT_TRUE(data.poll());
    time.advance(1500);
    ASSERT_TRUE(waitUntil([&] { return !sockets.isTickRunning(); }));
    EXPECT_TRUE(log.contains(QStringLiteral("Data : POLL tc: 5, length: 0")));
    ASSERT_TRUE(data.poll()) << "the old listener's empty payload must not hide channel 1's poll";

    // Channel 1's own listener with an empty payload hides the poll and notifies.
    server.setDataScript({});
    server.setStream(kPollStatus, 0, 1, 7, QByteArray());
    ASSERT_TRUE(bannersArrived(1));
    notifications = 0;
    tick();
    time.advance(0);
    EXPECT_FALSE(data.poll());
    EXPECT_EQ(notifications, 1);
}

TEST_F(ProgramDataTest, TheVisibleRadioIsHeldOnlyInsideItsWindow)
{
    // Only the window's timers matter here: the schedulers' ticks are stopped.
    sockets.dispose();
    polls.dispose();
    start(0, 0);
    const auto radio = [](int liveID, int start, int end) {
        return QJsonObject{{"CH", 0}, {"liveID", liveID}, {"startTime", start}, {"endTime", end}, {"title", "보라"}};
    };
    const auto shownId = [&] { return data.visibleRadio() ? data.visibleRadio()->liveID : 0; };
    struct Step
    {
        int at;         // Korea time as HHMM of the first day; 2400 and later are the next day
        int record = 0; // liveID received at this moment (0: none)
        int start = 0, end = 0;
        int shown = 0; // liveID held afterwards (0: none)
    };
    struct Case
    {
        const char *name;
        QList<Step> steps;
    };
    const Case cases[] = {
        {"open now", {{1005, 1, 1000, 1010, 1}, {1009, 0, 0, 0, 1}, {1010, 0, 0, 0, 0}}},
        {"opens later", {{958, 1, 1000, 1010, 0}, {959, 0, 0, 0, 0}, {1000, 0, 0, 0, 1}, {1010, 0, 0, 0, 0}}},
        {"across midnight", {{2358, 1, 2355, 5, 1}, {2404, 0, 0, 0, 1}, {2405, 0, 0, 0, 0}}},
        {"no window", {{1005, 1, 0, 0, 1}, {1020, 0, 0, 0, 1}}},
        {"a closed window shows nothing", {{1005, 1, 800, 900, 0}}},
        // An end before the start moves a day on, even at the end of the int range.
        {"a window beyond any day", {{1005, 1, std::numeric_limits<int>::max(), std::numeric_limits<int>::max() - 1, 0}}},
        // The earlier record's closing must not end the newer one.
        // clang-format off
        {"a new record replaces the held one", {{1005, 1, 1000, 1010, 1}, {1009, 2, 1005, 1020, 2}, {1011, 0, 0, 0, 2},
                                                {1020, 0, 0, 0, 0}}},
        // clang-format on
        // The held record keeps its own closing; the newer one opens on its own.
        {"a later record waits", {{1005, 1, 1000, 1010, 1}, {1006, 2, 1015, 1020, 1}, {1010, 0, 0, 0, 0}, {1015, 0, 0, 0, 2}}},
        {"a newer pending record wins", {{955, 1, 1000, 1010, 0}, {956, 2, 1002, 1010, 0}, {1001, 0, 0, 0, 0}, {1002, 0, 0, 0, 2}}},
    };
    const auto moment = [](int hhmm) { return koreaMs(0, 0) + ((hhmm / 100) * 60 + hhmm % 100) * 60000LL; };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        data.clearLiveData();
        EXPECT_FALSE(data.hasVisibleRadioTimer());
        time.clock.set(moment(c.steps.first().at));
        for (const Step &step : c.steps) {
            SCOPED_TRACE(step.at);
            advanceTo(moment(step.at));
            if (step.record)
                data.onReceiveVisibleRadioData(radio(step.record, step.start, step.end), 0, 0);
            time.advance(0);
            EXPECT_EQ(shownId(), step.shown);
        }
    }

    // Clearing and a station change cancel a window that waits to open.
    for (bool stationChange : {false, true}) {
        SCOPED_TRACE(stationChange ? "station change" : "clearing");
        start(0, 0);
        time.clock.set(koreaMs(9, 58));
        data.onReceiveVisibleRadioData(radio(1, 1000, 1010), 0, 0);
        ASSERT_TRUE(data.hasVisibleRadioTimer());
        if (stationChange)
            runTask(data.onStationChanged(1, 0));
        else
            data.clearLiveData();
        EXPECT_FALSE(data.hasVisibleRadioTimer());
        time.advance(5 * 60000);
        EXPECT_EQ(shownId(), 0);
    }
}

// The times of day armed as a wait (the sleep timer's stop, the sockets' midnight reset, the
// visible radio's opening and closing) come at their time by the wall clock: on the night the
// clocks skip an hour (the end of the skip), in the hour they repeat (the first, or the second
// once the first has passed), and with the clock set back (the time itself) or forward past
// it (at once, within a reading of the clock).
TEST_F(ProgramDataTest, TimesOfDayComeAtTheirTimeByTheWallClock)
{
    sockets.dispose();
    polls.dispose();
    start(0, 0);
    const testing_support::MachineZone berlin("Europe/Berlin");
    QTemporaryDir dir;
    platform::Preferences prefs{dir.filePath(QStringLiteral("preferences.json"))};
    platform::installPreferences(&prefs);
    const auto uninstall = qScopeGuard([] {
        AlarmManager::resetForTesting();
        platform::installPreferences(nullptr);
    });
    std::unique_ptr<SocketOnairSongInfoUpdate> socket;

    enum class Armed {
        sleepTimer,
        socketReset,
        visibleRadioOpening,
        visibleRadioClosing,
    };
    const auto utc = [](int month, int day, int hour, int minute) {
        return QDateTime(QDate(2026, month, day), QTime(hour, minute), Qt::UTC).toMSecsSinceEpoch();
    };
    constexpr qint64 kMinuteMs = 60'000;
    const struct
    {
        const char *what;
        Armed armed;
        qint64 armedAtMs;
        QTime stopTime;   // the sleep timer's
        qint64 stepMs;    // the wall clock set five minutes after arming
        qint64 comesAtMs; // on the wall clock
    } cases[] = {
        // clang-format off
        {"the sleep timer's 2:05 on the night 2:00 becomes 3:00", Armed::sleepTimer, utc(3, 29, 0, 0), QTime(2, 5), 0, utc(3, 29, 1, 0)},
        {"the sleep timer's 2:30 in the hour repeated", Armed::sleepTimer, utc(10, 24, 23, 0), QTime(2, 30), 0, utc(10, 25, 0, 30)},
        {"the sleep timer's 2:30 set after the first 2:30", Armed::sleepTimer, utc(10, 25, 1, 10), QTime(2, 30), 0, utc(10, 25, 1, 30)},
        {"the midnight reset, the clock set back fifty minutes", Armed::socketReset, utc(12, 14, 22, 40), {}, -50 * kMinuteMs,
         utc(12, 14, 23, 0)},
        {"the midnight reset, the clock set forward an hour", Armed::socketReset, utc(12, 14, 22, 40), {}, 60 * kMinuteMs,
         utc(12, 14, 23, 45)},
        {"the visible radio opening at 10:00, the clock set back fifty minutes", Armed::visibleRadioOpening, koreaMs(9, 40),
         {}, -50 * kMinuteMs, koreaMs(10, 0)},
        {"the visible radio closing at 10:00, the clock set back a minute", Armed::visibleRadioClosing, koreaMs(9, 40), {},
         -kMinuteMs, koreaMs(10, 0)},
        {"the visible radio closing at 10:00, the clock set forward an hour", Armed::visibleRadioClosing, koreaMs(9, 40), {},
         60 * kMinuteMs, koreaMs(10, 45)},
        // clang-format on
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        time.clock.set(c.armedAtMs);
        data.clearLiveData();
        const auto radio = [](int start, int end) {
            return QJsonObject{{"CH", 0}, {"liveID", 7}, {"startTime", start}, {"endTime", end}, {"title", "보라"}};
        };
        std::function<bool()> came;
        switch (c.armed) {
        case Armed::sleepTimer:
            AlarmManager::stopper() = ModelStopper{c.stopTime, true};
            runTask(AlarmManager::setStopperTime());
            came = [] { return !AlarmManager::isStopperArmed(); };
            break;
        case Armed::socketReset:
            socket = std::make_unique<SocketOnairSongInfoUpdate>(
                QStringLiteral("127.0.0.1"), 1, 3, [](qint32, QString) -> QCoro::Task<void> { co_return; },
                []() -> QCoro::Task<void> { co_return; }, [] { return true; });
            socket->setTc(42);
            came = [&] { return socket->tc() == 0; };
            break;
        case Armed::visibleRadioOpening:
            data.onReceiveVisibleRadioData(radio(1000, 1100), 0, 0);
            came = [&] { return data.visibleRadio().has_value(); };
            break;
        case Armed::visibleRadioClosing:
            data.onReceiveVisibleRadioData(radio(900, 1000), 0, 0);
            came = [&] { return !data.visibleRadio().has_value(); };
            break;
        }
        time.advance(0);
        ASSERT_FALSE(came());
        time.advance(5 * kMinuteMs);
        time.clock.step(c.stepMs);
        const qint64 left = c.comesAtMs - time.clock.nowMsecsSinceEpoch();
        if (left > 0) {
            time.advance(left - 1);
            EXPECT_FALSE(came()) << "came " << left << " ms early";
        }
        time.advance(platform::kWallClockCheckMs + 1);
        EXPECT_TRUE(came());
    }
}

TEST_F(ProgramDataTest, TheDayChangeRefetchesTheSchedulesOnceAndRetriesUntilItSucceeds)
{
    // Waits until the schedules have been asked for `total` times in all and that refetch
    // has ended; the check pauses for 5 s after it.
    const auto refetched = [&](int total) {
        return waitUntil([&] { return requestsTo(kProgramPath) == total && !data.isChangingStation(); });
    };
    time.clock.set(koreaMs(23, 59, 50));
    start(0, 0);
    ASSERT_TRUE(refetched(3));
    time.advance(9000);
    EXPECT_EQ(requestsTo(kProgramPath), 3);
    time.advance(1000); // 00:00:00 in Korea
    ASSERT_TRUE(refetched(6));
    time.advance(10000);
    EXPECT_EQ(requestsTo(kProgramPath), 6);

    // The whole date counts: the same day of another month is another day.
    AppManager::lastTimeFetchAllProgram = QDateTime::fromMSecsSinceEpoch(koreaMs(10, 0, 0, QDate(2026, 11, 15)));
    time.clock.set(koreaMs(10, 0, 0, QDate(2026, 12, 15)));
    time.advance(1000);
    ASSERT_TRUE(refetched(9));

    // In the background nothing is fetched; back in the foreground within a second.
    time.advance(6000);
    AppManager::setAppRunningState(AppRunningState::background);
    time.clock.set(koreaMs(10, 0, 0, QDate(2026, 12, 16)));
    time.advance(3000);
    EXPECT_EQ(requestsTo(kProgramPath), 9);
    AppManager::setAppRunningState(AppRunningState::normal);
    time.advance(1000);
    ASSERT_TRUE(refetched(12));

    // A failed refetch records nothing: the check tries again about 6 s later.
    http.route(kProgramPath, fakes::FakeReply::json("{}"));
    time.advance(6000);
    time.clock.set(koreaMs(10, 0, 0, QDate(2026, 12, 17)));
    time.advance(1000);
    ASSERT_TRUE(refetched(15));
    time.advance(5999);
    EXPECT_EQ(requestsTo(kProgramPath), 15);
    time.advance(1);
    ASSERT_TRUE(refetched(18));
}

TEST_F(ProgramDataTest, ProgrammeNowListsPatchTheirChannelOfTheCurrentRegion)
{
    start(0, 0);
    ASSERT_TRUE(bannersArrived(0));
    const QJsonObject special{{"ProgramList", QJsonArray{program(2, 777, QStringLiteral("특집"), 1000, 1100)}}};

    // Another channel's list patches that channel's schedule and makes the programme now.
    data.onReceiveProgramNowData(special, 0, 2);
    EXPECT_EQ(data.channelTimeTables().at(2).getOnairProgramTimeInfo(AppManager::currentTime())->program.pid, 777);
    EXPECT_EQ(RealTimeManager::programNow().pid, 777);
    EXPECT_EQ(RealTimeManager::currentProgram().pid, 777);
    EXPECT_TRUE(data.hasPendingNotification());
    time.advance(0);

    struct Case
    {
        const char *name;
        QJsonObject map;
        int region;
        QString line;
    };
    const Case cases[] = {
        {"empty list", QJsonObject{{"ProgramList", QJsonArray{}}}, 0,
         QStringLiteral("onReceiveProgramNowData sending IsolateMessage err : ")},
        {"no list", QJsonObject{{"Other", 1}}, 0, QStringLiteral("onReceiveProgramNowData sending IsolateMessage err : ")},
        {"another region", special, 5, QStringLiteral("onReceiveProgramNowData socket wait update [currentCH : 0, oldCH : 2]")},
    };
    RealTimeManager::resetForTesting();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        data.onReceiveProgramNowData(c.map, c.region, 2);
        EXPECT_TRUE(log.contains(c.line));
        EXPECT_EQ(RealTimeManager::programNow().pid, 12345678);
        EXPECT_FALSE(data.hasPendingNotification());
    }

    // A failed channel ends the whole fetch: the channels after it are not asked.
    http.route(kProgNowPath, [](const fakes::RecordedRequest &request) {
        if (intQuery(request, "ch") == 1)
            return fakes::FakeReply::closeWithoutAnswer();
        return fakes::FakeReply::json(json(daySchedule(intQuery(request, "ch"), 0)));
    });
    notifications = 0;
    EXPECT_THROW(runTask(data.fetchNowProgramByChannel(0)), APIRequestFailed);
    time.advance(0);
    const auto asked = http.requestsTo(kProgNowPath);
    EXPECT_TRUE(std::none_of(asked.begin(), asked.end(), [](const auto &r) { return intQuery(r, "ch") == 2; }));
    EXPECT_EQ(notifications, 0);
}

TEST_F(ProgramDataTest, AnIncompleteFullScheduleKeepsTheOldOne)
{
    start(0, 0);
    const ProgramTimeInfoRef before = data.channelTimeTables().at(1).timeInfos().first();
    struct Case
    {
        const char *name;
        QByteArray body;
        int status;
    };
    const Case cases[] = {
        {"unnamed programme", json(QJsonObject{{"ProgramList", QJsonArray{program(1, 5, QString(), 900, 1000)}}}), 200},
        {"empty list", R"({"ProgramList":[]})", 200},
        {"failed request", "", 500},
        {"list of the wrong kind", R"({"ProgramList":{"PID":5}})", 200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        http.route(kProgramPath, fakes::FakeReply::json(c.body, c.status));
        log.clear();
        runTask(data.fetchAllProgram(1, 0));
        EXPECT_TRUE(log.contains(QStringLiteral("해당 스테이션 : 0의 전체 프로그램 정보를 가져오는 데 실패했습니다.")));
        EXPECT_EQ(data.channelTimeTables().at(1).timeInfos().first(), before);
    }
}

TEST_F(ProgramDataTest, DownloadLiveDataAsksEveryStreamOnceInItsOrder)
{
    start(0, 0);
    ASSERT_TRUE(bannersArrived(0));
    http.clearRequests();
    http.route(kPollPath, fakes::FakeReply::json(R"({"eventTitle":"점심"})"));
    http.route(kNewPath, fakes::FakeReply::json(R"({"photoID":4410})"));
    http.route(kVisibleRadioPath, fakes::FakeReply::json(R"({"CH":0,"liveID":7,"startTime":1000,"endTime":1100})"));
    http.route(kSongPath, fakes::FakeReply::json(R"({"Title":"눈"})"));
    time.advance(0);
    notifications = 0;
    runTask(data.downloadLiveData(0, 0));
    time.advance(0);
    QStringList paths;
    for (const auto &request : http.requests())
        paths.append(request.path);
    EXPECT_EQ(paths, (QStringList{kPollPath, kNewPath, kVisibleRadioPath, kSongPath}));
    EXPECT_EQ(data.poll()->eventTitle, QStringLiteral("점심"));
    EXPECT_EQ(data.newNotice()->photoID, 4410);
    EXPECT_EQ(data.visibleRadio()->liveID, 7);
    EXPECT_EQ(data.onairSong()->title, QStringLiteral("눈"));
    EXPECT_GE(notifications, 1);
}

// Both ways against the stand-in's servers and demo data.
TEST_F(ProgramDataTest, LiveDataOfTheStandinArrivesBothWays)
{
    StandinServers standin(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../tools/standin/data"), QStringLiteral(DOD_STANDIN_MEDIA_DIR));
    ASSERT_TRUE(standin.start({}, nullptr));
    config.reset();
    config.emplace(platform::AppConfig::fromJson(json(standin.configJson())));
    connectBothWays([&] {
        EXPECT_TRUE(data.onairSong() && !data.onairSong()->title.isEmpty());
        EXPECT_TRUE(data.poll() && !data.poll()->eventTitle.isEmpty());
        EXPECT_NE(data.channelTimeTables().at(1).getOnairProgramTimeInfo(AppManager::currentTime()), defaultProgramTimeInfo());
    });
}

} // namespace
