#include "app/managers/manager_cache_data_api.h"
#include "app/managers/manager_healty_check_service.h"
#include "app/managers/manager_onair_program_provider.h"
#include "app/managers/manager_player_provider.h"
#include "app/managers/manager_program_info_data.h"
#include "app/managers/manager_real_time.h"
#include "app/managers/manager_socket.h"
#include "app/managers/manager_station.h"
#include "tests/app/managers/player_test_environment.h"
#include "tests/app/managers/program_data_fixture.h"
#include "tests/support/fresh_process_state.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace program_data_testing;
using player_testing::PlayerEnvironment;
using testing_support::runTask;

namespace {

// The services that the root keeps in step with each other: the player, the station, the
// schedules with the live data, the programme on air and the heartbeat, on virtual time.
class OnairRulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppManager::setAppRunningState(AppRunningState::normal);
        AppManager::webOnlyProgNow = AppManager::webOnlyOnAirSong = AppManager::webOnlyVisibleRadio = AppManager::webOnlyPoll =
            AppManager::webOnlyNew = true;
        serveSchedules(env.server, [this] { return regional; });
        env.time.clock.set(koreaMs(11, 0, 30));
        env.engine.playersAdvance = true; // the radio plays on, as audio that flows
        runTask(player.init());
    }
    qint64 now() const { return env.time.clock.nowMsecsSinceEpoch(); }
    int pidOnAir(int channel) const { return onair.onairProgramTimeInfos().at(channel)->program.pid; }
    void updateOnair() { onair.update(player, stations, data); }
    void updateLive() { data.updateLiveConnection(player, stations, onair); }

    testing_support::FreshProcessState processState;
    PlayerEnvironment env;
    bool regional = false;
    StationManager stations;
    PlayerProvider player{stations, env.connectivity, env.files};
    SocketManager sockets;
    CacheDataApiManager polls;
    HealtyCheckService health{player};
    ProgramInfoDataManager data{sockets, polls, health, [this] { return player.isPlaying(); }};
    OnairProgramProvider onair{data.channelTimeTables()};
};

TEST_F(OnairRulesTest, TheProgrammeOnAirFollowsTheScheduleAndTheMomentBeingHeard)
{
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_EQ(onair.onairProgramTimeInfos().at(channel), defaultProgramTimeInfo());
    runTask(data.onStationChanged(0, 0, true));
    QSignalSpy changed(&onair, &OnairProgramProvider::changed);
    updateOnair();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(pidOnAir(0), 3);
    EXPECT_EQ(onair.onairProgram().pid, 3);

    // The same slot objects: another channel is only stored, nobody is notified.
    updateOnair();
    stations.setCurrentChannelIndex(1);
    updateOnair();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(onair.currentChannelIndex(), 1);
    EXPECT_EQ(onair.onairProgram().pid, 13);
    health.update(onair);
    EXPECT_EQ(RealTimeManager::programNow().pid, 13);

    // A refetch makes new slots: a change, although the programmes are the same.
    runTask(data.fetchAllProgramByChannel(0));
    updateOnair();
    EXPECT_EQ(changed.count(), 2);

    // A minute behind live the current channel hears 10:59:30, the others are live; the
    // return to live is armed for the end of the programme being heard, 30 s later.
    runTask(player.seekTo(now() - 60000));
    ASSERT_EQ(player.secTimedMachine(), 60000);
    env.time.advance(PlayerProvider::kTickMs); // the player's next position
    updateOnair();
    EXPECT_EQ(pidOnAir(1), 12);
    EXPECT_EQ(pidOnAir(0), 3);
    EXPECT_EQ(pidOnAir(2), 23);
    EXPECT_TRUE(player.isToLiveArmed());
    env.time.advance(29000);
    EXPECT_TRUE(player.isToLiveArmed());
    EXPECT_GE(player.secTimedMachine(), 60000);
    env.time.advance(1200);
    EXPECT_LT(player.secTimedMachine(), PlayerProvider::kTimeShiftFromMs);

    // A podcast leaves the programme on air alone.
    runTask(player.setSrc(PlayerEnvironment::podcastUrl(), std::nullopt, PlayerMode::podcastPlayer));
    runTask(data.fetchAllProgramByChannel(0));
    const int before = changed.count();
    updateOnair();
    EXPECT_EQ(changed.count(), before);
}

TEST_F(OnairRulesTest, LiveDataStaysOffBehindLiveDuringRegionalProgrammesAndWhileBlocked)
{
    env.time.clock.set(koreaMs(10, 30));
    env.time.advance(PlayerProvider::kTickMs); // the player hears 10:29:48
    runTask(data.onStationChanged(0, 0, true));
    updateOnair();
    updateLive();
    env.time.advance(0);
    ASSERT_TRUE(data.isLiveDataConnected());

    struct Case
    {
        qint64 behindMs;
        bool connected;
    };
    const Case cases[] = {{20000, false}, {14999, true}, {15000, false}, {12000, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.behindMs);
        runTask(player.seekTo(now() - c.behindMs));
        ASSERT_EQ(player.secTimedMachine(), c.behindMs);
        updateLive();
        env.time.advance(0);
        EXPECT_EQ(data.isLiveDataConnected(), c.connected);
    }

    // A regional programme keeps the live streams removed, even live.
    regional = true;
    runTask(data.fetchAllProgramByChannel(0));
    updateOnair();
    ASSERT_TRUE(onair.isRegionalProgram());
    updateLive();
    EXPECT_FALSE(data.isLiveDataConnected());
    updateLive();
    EXPECT_FALSE(data.isLiveDataConnected());

    // While blocked nothing connects them again.
    regional = false;
    runTask(data.fetchAllProgramByChannel(0));
    updateOnair();
    health.socketDisable();
    updateLive();
    EXPECT_FALSE(data.isLiveDataConnected());
}

// A minute behind live the return to live is armed for where the programme being heard really
// ends: 24:00 for one ending then, 01:00 for one running on across midnight, whether it is armed
// before midnight, after it while the day before is heard, or while the morning part is heard.
TEST_F(OnairRulesTest, BehindLiveTheReturnComesAtTheRealEndOfAProgrammeAroundMidnight)
{
    constexpr qint64 behind = 60000;
    constexpr qint64 hourMs = 3600 * 1000;
    struct Case
    {
        const char *what;
        QJsonObject (*day)(int channel);
        qint64 armedAfterMidnight; // when the return is armed, from midnight (negative: before)
        qint64 endAfterMidnight;   // where the programme heard ends
    };
    const Case cases[] = {
        {"22:00-24:00, armed at 23:59:30", dayEndingAtMidnight, -30000, 0},
        {"22:00-24:00, armed at 00:00:30", dayEndingAtMidnight, 30000, 0},
        {"23:00-01:00, armed at 23:59:30", dayAcrossMidnight, -30000, hourMs},
        {"23:00-01:00, armed at 00:00:30", dayAcrossMidnight, 30000, hourMs},
        {"23:00-01:00, armed at 00:01:30", dayAcrossMidnight, 90000, hourMs},
    };
    runTask(data.onStationChanged(0, 0, true));
    QDate date(2026, 12, 15);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on a day of its own: the clock only moves on.
        const qint64 midnight = koreaMs(0, 0, 0, date);
        date = date.addDays(1);
        serveDay(env.server, c.day);
        runTask(data.fetchAllProgramByChannel(0));
        env.time.clock.set(midnight + c.armedAfterMidnight - PlayerProvider::kTickMs);
        runTask(player.seekTo(now() - behind));
        env.time.advance(PlayerProvider::kTickMs); // the player's next position
        ASSERT_EQ(player.secTimedMachine(), behind);
        updateOnair();
        ASSERT_TRUE(player.isToLiveArmed());

        // Heard a minute late, the end comes a minute after it passed live.
        const qint64 returns = midnight + c.endAfterMidnight + behind;
        env.time.advance(returns - PlayerProvider::kTickMs - now());
        EXPECT_EQ(player.secTimedMachine(), behind);
        env.time.advance(2 * PlayerProvider::kTickMs);
        EXPECT_LT(player.secTimedMachine(), PlayerProvider::kTimeShiftFromMs);
    }
}

} // namespace
