#include "app/desktop/desktop_file_manager.h"
#include "app/managers/manager_auth_sign_in.h"
#include "app/managers/manager_healty_check_service.h"
#include "app/managers/manager_isolate.h"
#include "app/managers/manager_podcast.h"
#include "app/services/media_store.h"
#include "app/utils/rozizi_theme.h"
#include "tests/app/managers/service_graph.h"
#include "toolkit/port_name_server.h"

#include <QVariantMap>

#include <gtest/gtest.h>

using service_graph_testing::koreaMs;
using service_graph_testing::ServiceGraph;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

// In the stand-in's day, channel 0 has a nationwide programme from 09:00 to 11:00 and a
// regional one from 11:00 to 12:00; channels 1 and 2 have one nationwide programme each
// from 09:00 to 12:00.
constexpr int kNationwide = 1006;
constexpr int kRegional = 1007;
constexpr int kChannel1 = 2004;
constexpr int kChannel2 = 3003;

bool sendToMainPort(const QVariantMap &message)
{
    const auto port = toolkit::PortNameServer::lookupPortByName(IsolateManager::kMainPortName);
    return port && port->send(message);
}

TEST(ServiceGraph, EachServiceIsMadeOnceWhenFirstReadWithItsRulesRunAtOnce)
{
    ServiceGraph graph(koreaMs(10, 30));
    ASSERT_TRUE(graph.standinStarted);
    RootProviders &root = graph.root;
    const toolkit::AppContext context = root.appContext();
    EXPECT_EQ(root.existingPlayerProvider(), nullptr);
    EXPECT_FALSE(toolkit::PortNameServer::lookupPortByName(IsolateManager::kMainPortName));

    // The theme takes the current channel's colour as soon as it is made.
    root.stationManager().setCurrentChannelIndex(2);
    EXPECT_EQ(context.get<RoziziTheme>().themeData().primaryColor, RoziziTheme::channelColor(2));
    EXPECT_EQ(&context.get<PlayerProvider>(), &root.playerProvider());
    EXPECT_EQ(&context.get<StationManager>(), &root.stationManager());
    EXPECT_EQ(&context.get<MyDataManager>(), &root.myDataManager());
    EXPECT_EQ(&context.get<PodcastManager>(), &root.podcastManager());
    EXPECT_EQ(&context.get<DesktopFileManager>(), &root.desktopFileManager());
    EXPECT_EQ(&context.get<MediaStore>(), &root.mediaStore());
    // The screens ask the run's account whether a member is signed in.
    EXPECT_EQ(&context.get<SignInService>(), &root.signInService());
    EXPECT_NE(dynamic_cast<AuthSignInService *>(&context.get<SignInService>()), nullptr);

    // The programme data service starts the main port.
    EXPECT_EQ(&context.get<ProgramInfoDataManager>(), &root.programInfoDataManager());
    ASSERT_NE(root.isolateManager(), nullptr);
    EXPECT_TRUE(toolkit::PortNameServer::lookupPortByName(IsolateManager::kMainPortName));

    // The chat reads the start-up's chat switch when it is made, after the start-up set it.
    AppManager::webOnlyChat = true;
    EXPECT_TRUE(context.get<ChatInfoManager>().isWebOnly());
    EXPECT_EQ(&context.get<ChatInfoManager>(), &root.chatInfoManager());
}

// Every service belongs to its root: another root (another window, the next test) starts
// with services of its own, and what one root's services write stays in that root.
TEST(ServiceGraph, EachRootMakesAndOwnsItsOwnServices)
{
    ServiceGraph graph(koreaMs(10, 30));
    RootProviders &lending = graph.root;
    RootProviders own;
    EXPECT_EQ(&lending.connectivityManager(), &graph.env.connectivity);
    EXPECT_EQ(&lending.appSettingManager(), &graph.settings);
    EXPECT_EQ(&lending.desktopFileManager(), &graph.env.files);
    EXPECT_NE(&own.myDataManager(), &lending.myDataManager());
    EXPECT_NE(&own.podcastManager(), &lending.podcastManager());
    EXPECT_NE(&own.desktopFileManager(), &lending.desktopFileManager());
    EXPECT_NE(&own.mediaStore(), &lending.mediaStore());
    EXPECT_NE(&own.appSettingManager(), &lending.appSettingManager());
    EXPECT_NE(&own.connectivityManager(), &lending.connectivityManager());

    ModelPodcastProgram program;
    program.progID = 14003;
    lending.myDataManager().addSubscribedPodcasts(program);
    EXPECT_TRUE(lending.myDataManager().checkSubscribedPodcasts(14003));
    EXPECT_FALSE(own.myDataManager().checkSubscribedPodcasts(14003));
}

TEST(ServiceGraph, TheStationLeadsThePlayerThemeProgrammeOnAirHeartbeatChatAndLiveData)
{
    ServiceGraph graph(koreaMs(10, 30));
    ASSERT_TRUE(graph.standinStarted);
    RootProviders &root = graph.root;
    graph.start();
    ASSERT_TRUE(graph.plays(0, 0));
    const auto expectFollowing = [&](int channel, int pid) {
        EXPECT_EQ(graph.onairPid(), pid);
        EXPECT_EQ(RealTimeManager::programNow().pid, pid); // the heartbeat's programme
        EXPECT_EQ(root.roziziTheme().themeData().primaryColor, RoziziTheme::channelColor(channel));
        EXPECT_EQ(root.chatInfoManager().onairProgramId(), pid);
        const std::shared_ptr<CacheDataItem> chat = graph.chatItem();
        ASSERT_NE(chat, nullptr);
        EXPECT_EQ(chat->ch, channel);
        EXPECT_TRUE(graph.liveDataConnected());
        EXPECT_EQ(root.programInfoDataManager().currentChannelIndex(), channel);
    };
    {
        SCOPED_TRACE("started on channel 0");
        expectFollowing(0, kNationwide);
    }
    // The stand-in's song arrives through the polling of the wired services.
    graph.step(1000);
    EXPECT_TRUE(waitUntil([&] { return root.programInfoDataManager().onairSong().has_value(); }));

    // A channel chosen through the main port moves everything along.
    ASSERT_TRUE(sendToMainPort(QVariantMap{{QStringLiteral("selectChannel"), 2}}));
    ASSERT_TRUE(graph.plays(2, 0));
    SCOPED_TRACE("moved to channel 2");
    expectFollowing(2, kChannel2);
}

TEST(ServiceGraph, FifteenSecondsBehindLiveDisconnectsLiveDataAndChatAndArmsTheReturnAtTheProgrammesEnd)
{
    struct Case
    {
        qint64 behind;
        bool live;
    };
    for (const Case c : {Case{14999, true}, Case{15000, false}}) {
        SCOPED_TRACE(c.behind);
        ServiceGraph graph(koreaMs(10, 30));
        ASSERT_TRUE(graph.standinStarted);
        graph.start();
        PlayerProvider &player = graph.root.playerProvider();
        runTask(player.seekTo(graph.now() - c.behind));
        // Live data arriving before the player's next tick runs the programme rule with the
        // new offset: the return to live must be armed from the new position.
        graph.root.programInfoDataManager().notifyListeners();
        graph.step();
        ASSERT_EQ(player.secTimedMachine(), c.behind);
        EXPECT_EQ(graph.liveDataConnected(), c.live);
        EXPECT_EQ(graph.chatConnected(), c.live);
        EXPECT_EQ(player.isToLiveArmed(), !c.live);
        if (c.live)
            continue;

        // Heard 15 s late, the programme ends at 11:00:15; there playback returns to live,
        // where the regional programme has begun.
        graph.advanceTo(koreaMs(11, 0, 15) - 100);
        EXPECT_EQ(player.secTimedMachine(), c.behind);
        EXPECT_EQ(graph.onairPid(), kNationwide);
        graph.step(100);
        EXPECT_TRUE(waitUntil([&] { return player.secTimedMachine() == PlayerProvider::kLiveOffsetMs; }));
        graph.step();
        EXPECT_EQ(graph.onairPid(), kRegional);
        EXPECT_TRUE(graph.chatConnected());
    }
}

TEST(ServiceGraph, APodcastLeavesTheProgrammeOnAirAlone)
{
    ServiceGraph graph(koreaMs(10, 59, 50));
    ASSERT_TRUE(graph.standinStarted);
    graph.start();
    PlayerProvider &player = graph.root.playerProvider();
    EXPECT_EQ(graph.onairPid(), kNationwide);
    runTask(player.setSrc(player_testing::PlayerEnvironment::podcastUrl(), std::nullopt, PlayerMode::podcastPlayer));
    graph.step(30000); // 11:00:20
    EXPECT_EQ(graph.onairPid(), kNationwide);
    EXPECT_FALSE(player.isToLiveArmed());

    // Back on the radio, the programme on air follows again.
    graph.root.stationManager().setCurrentChannelIndex(0);
    ASSERT_TRUE(graph.plays(0, 0));
    EXPECT_EQ(graph.onairPid(), kRegional);
}

TEST(ServiceGraph, ARegionChangeReconnectsTheChatOnlyDuringARegionalProgramme)
{
    struct Case
    {
        const char *name;
        qint64 at;
        int pid;
        bool reconnects;
    };
    const Case cases[] = {
        {"nationwide", koreaMs(10, 30), kNationwide, false},
        {"regional", koreaMs(11, 30), kRegional, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ServiceGraph graph(c.at);
        ASSERT_TRUE(graph.standinStarted);
        graph.start(0, 0);
        const std::shared_ptr<CacheDataItem> before = graph.chatItem();
        ASSERT_NE(before, nullptr);

        graph.root.stationManager().setCurrentStationIndex(3);
        ASSERT_TRUE(graph.plays(0, 3));
        EXPECT_EQ(graph.root.chatInfoManager().onairProgramId(), c.pid);
        const std::shared_ptr<CacheDataItem> after = graph.chatItem();
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after != before, c.reconnects);
        EXPECT_EQ(after->station, c.reconnects ? 3 : 0);
        // Live data follows the new region, unless the programme on air is a regional one.
        EXPECT_EQ(graph.liveDataConnected(), !c.reconnects);
        EXPECT_EQ(graph.root.programInfoDataManager().currentStationIndex(), 3);
    }
}

TEST(ServiceGraph, BlockedDataAndARegionalProgrammeKeepLiveDataOffWhileTheChatFollowsThePlayer)
{
    struct Case
    {
        const char *name;
        qint64 at;
        bool blockedByServer;
    };
    const Case cases[] = {
        {"the server blocks data requests", koreaMs(10, 30), true},
        {"a regional programme is on air", koreaMs(11, 30), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ServiceGraph graph(c.at);
        ASSERT_TRUE(graph.standinStarted);
        graph.start();
        if (c.blockedByServer) {
            ASSERT_TRUE(graph.liveDataConnected());
            graph.root.healtyCheckService().socketDisable();
        }
        EXPECT_FALSE(graph.liveDataConnected());
        EXPECT_TRUE(graph.chatConnected());

        graph.root.stationManager().setCurrentStationIndex(5);
        ASSERT_TRUE(graph.plays(0, 5));
        EXPECT_FALSE(graph.liveDataConnected());
        graph.behindLive(20000);
        EXPECT_FALSE(graph.liveDataConnected());
        EXPECT_FALSE(graph.chatConnected());
        graph.backToLive();
        EXPECT_FALSE(graph.liveDataConnected());
        EXPECT_TRUE(graph.chatConnected());
    }
}

TEST(ServiceGraph, TheMainPortStopsPlaybackRefreshesLiveDataAndQuitsThroughTheRoot)
{
    ServiceGraph graph(koreaMs(10, 30));
    ASSERT_TRUE(graph.standinStarted);
    QStringList dialogs;
    bool dialogShown = true;
    int quits = 0;
    RootProviders::ScreenHooks hooks;
    hooks.showStopDialog = [&](QString message) -> QCoro::Task<bool> {
        dialogs.append(message);
        co_return dialogShown;
    };
    hooks.quit = [&]() -> QCoro::Task<void> {
        ++quits;
        co_return;
    };
    graph.root.setScreenHooks(hooks);
    graph.start();
    fakes::FakeMediaPlayer &engine = *graph.env.engine.lastPlayer();

    const QVariantMap stopAndQuit{{QStringLiteral("stopper"), QVariantMap{}}, {QStringLiteral("notiDestroy"), true}};
    ASSERT_TRUE(sendToMainPort(stopAndQuit));
    ASSERT_TRUE(waitUntil([&] { return !dialogs.isEmpty(); }));
    EXPECT_EQ(engine.calls.count(QStringLiteral("pause")), 1);
    EXPECT_EQ(dialogs, QStringList{IsolateManager::kStopperMessage});
    EXPECT_EQ(quits, 0); // the dialog ends the message

    dialogShown = false; // no root navigator to show it on
    ASSERT_TRUE(sendToMainPort(stopAndQuit));
    EXPECT_TRUE(waitUntil([&] { return quits == 1; }));

    const int progNow = graph.requestsTo(program_data_testing::kProgNowPath);
    const int songs = graph.requestsTo(program_data_testing::kSongPath);
    ASSERT_TRUE(sendToMainPort(QVariantMap{{QStringLiteral("updateLiveData"), true}}));
    EXPECT_TRUE(waitUntil([&] {
        return graph.requestsTo(program_data_testing::kProgNowPath) > progNow && graph.requestsTo(program_data_testing::kSongPath) > songs;
    }));
}

} // namespace
