#pragma once

#include "app/apis/api_base.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_cache_data_api.h"
#include "app/managers/manager_chat_info.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/manager_onair_program_provider.h"
#include "app/managers/manager_player_provider.h"
#include "app/managers/manager_program_info_data.h"
#include "app/managers/manager_real_time.h"
#include "app/managers/manager_socket.h"
#include "app/managers/manager_station.h"
#include "app/managers/root_providers.h"
#include "app/managers/station_info.h"
#include "tests/app/managers/player_test_environment.h"
#include "tests/app/managers/program_data_fixture.h"
#include "tests/support/fresh_process_state.h"
#include "tools/standin/standin_servers.h"

#include <QJsonDocument>

#include <memory>

namespace service_graph_testing {

using program_data_testing::koreaMs;

// The whole service graph as the root of the window wires it: the real services against
// the stand-in's servers on loopback, the fake media engine and virtual time starting at a
// moment in Korea. start() does what the start-up checks and the main screen do before
// anything plays. Live streams and the chat are polled over HTTP, as the stand-in's
// application information says.
struct ServiceGraph
{
    explicit ServiceGraph(qint64 koreaStartMs)
    {
        env.time.clock.set(koreaStartMs);
        env.engine.playersAdvance = true; // its radio plays on, as audio that flows
        standinStarted = standin.start({}, nullptr);
        env.config.reset(); // the previous configuration comes back before the stand-in's goes in
        env.config = std::make_unique<testing_support::ScopedConfig>(
            platform::AppConfig::fromJson(QJsonDocument(standin.configJson()).toJson()));
        APIBase::resetDefaultHttpHeaderForTesting();
    }

    void start(int channel = 0, int region = 0)
    {
        AppManager::webOnlyChat = AppManager::webOnlyProgNow = AppManager::webOnlyOnAirSong = AppManager::webOnlyVisibleRadio =
            AppManager::webOnlyPoll = AppManager::webOnlyNew = true;
        root.chatInfoManager(); // read by the screens from their start
        root.socketManager().setServerIP(QStringLiteral("127.0.0.1"));
        root.stationManager().setCurrentChannelIndex(channel);
        root.stationManager().setCurrentStationIndex(region);
        AppManager::setAppRunningState(AppRunningState::normal);
        testing_support::runTask(root.playerProvider().init());
        testing_support::runTask(root.programInfoDataManager().onStationChanged(channel, region, true));
        step();
    }

    // Virtual time moves on (by one player tick unless said), then the real traffic it
    // caused settles and the notifications queued after the frame arrive.
    void step(qint64 ms = PlayerProvider::kTickMs)
    {
        env.time.advance(ms);
        testing_support::waitUntil([this] {
            return !root.cacheDataApiManager().isTickRunning() && !root.socketManager().isTickRunning()
                   && !root.programInfoDataManager().isChangingStation();
        });
        env.time.advance(0);
    }
    void advanceTo(qint64 koreaMsSinceEpoch) { env.time.advance(koreaMsSinceEpoch - now()); }
    qint64 now() const { return env.time.clock.nowMsecsSinceEpoch(); }

    // Waits until the player plays the stream of the channel and region, then steps.
    bool plays(int channel, int region)
    {
        const QString stream = STATION_INFOS().at(channel).stationInfoDetails.at(region).streamingUrl;
        const bool opened = testing_support::waitUntil([&] {
            const fakes::FakeMediaPlayer *player = env.engine.lastPlayer();
            return player && !player->opened.isEmpty() && player->opened.last().address == stream;
        });
        step();
        return opened;
    }
    void behindLive(qint64 ms)
    {
        testing_support::runTask(root.playerProvider().seekTo(now() - ms));
        step();
    }
    void backToLive()
    {
        testing_support::runTask(root.playerProvider().toLive());
        step();
    }

    int onairPid() { return root.onairProgramProvider().onairProgram().pid; }
    bool liveDataConnected() { return root.programInfoDataManager().isLiveDataConnected(); }
    bool chatConnected() { return root.chatInfoManager().isConnected(); }
    // The chat's registered polling item, kept alive so that a replacement is told apart.
    std::shared_ptr<CacheDataItem> chatItem()
    {
        for (const auto &item : root.cacheDataApiManager().cacheDataApis()) {
            if (item->id == ChatInfoManager::kStreamId && !item->removed)
                return item;
        }
        return nullptr;
    }
    int requestsTo(const QString &path) { return standin.server(QStringLiteral("appData")).requestsTo(path).size(); }

    testing_support::FreshProcessState processState;
    player_testing::PlayerEnvironment env;
    StandinServers standin{QStringLiteral(QT_TESTCASE_SOURCEDIR "/../tools/standin/data"), QStringLiteral(DOD_STANDIN_MEDIA_DIR)};
    bool standinStarted = false;
    AppSettingManager settings; // on the environment's preferences
    RootProviders root{RootProviders::Lent{&env.connectivity, &settings, &env.files}};
};

} // namespace service_graph_testing
