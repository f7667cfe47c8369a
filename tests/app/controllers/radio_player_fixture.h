#pragma once

#include "app/managers/manager_onair_program_provider.h"
#include "app/managers/manager_player_provider.h"
#include "app/managers/manager_program_info_data.h"
#include "app/managers/manager_station.h"
#include "app/managers/station_info.h"
#include "tests/app/managers/program_data_fixture.h"
#include "tests/support/screen_services.h"
#include "tests/support/test_helpers.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <functional>

namespace radio_player_testing {

using program_data_testing::koreaMs;

inline constexpr qint64 kHourMs = 3600 * 1000;

// A channel's day of programmes, as the schedule server answers it.
using DayOf = std::function<QJsonObject(int channel)>;

// One programme the whole day on every channel.
inline DayOf wholeDay(const QString &name, int music = 0)
{
    return [name, music](int ch) {
        QJsonObject program = program_data_testing::program(ch, 500 + ch, name, 0, 2359);
        program.insert(QStringLiteral("Music"), music);
        return QJsonObject{{"ProgramList", QJsonArray{program}}};
    };
}

// The services of the main screen with the player playing the channel live: the schedules
// served (by default 새벽 00-10, 오전 10-11, 오후 11-24 on every channel), the programme data
// settled on the channel and the player started on virtual time.
struct PlayingServices
{
    explicit PlayingServices(qint64 clockMs, int channel = 0, DayOf day = {})
        : services(clockMs)
    {
        program_data_testing::serveDay(
            services.env.server, day ? std::move(day) : [](int ch) { return program_data_testing::daySchedule(ch, 0); });
        root().stationManager().setCurrentChannelIndex(channel);
        AppManager::setAppRunningState(AppRunningState::normal);
        root().programInfoDataManager();
        const bool scheduled = testing_support::waitUntil([&] {
            services.settle(0);
            return !programs().isChangingStation() && programs().currentChannelIndex() == channel;
        });
        testing_support::runTask(player().init());
        ready = scheduled && services.playerStarted(liveUrl(channel));
    }

    RootProviders &root() { return services.root; }
    PlayerProvider &player() { return services.root.playerProvider(); }
    ProgramInfoDataManager &programs() { return services.root.programInfoDataManager(); }
    StationManager &stations() { return services.root.stationManager(); }
    OnairProgramProvider &onair() { return services.root.onairProgramProvider(); }
    fakes::FakeMediaPlayer &engine() { return *services.env.engine.lastPlayer(); }
    qint64 now() const { return services.env.time.clock.nowMsecsSinceEpoch(); }
    static QString liveUrl(int channel) { return STATION_INFOS().at(channel).stationInfoDetails.at(0).streamingUrl; }
    QString openedUrl() { return engine().opened.last().address; }

    // Moves the player this far behind the Korea clock and lets a tick pass.
    void behindLive(qint64 ms)
    {
        testing_support::runTask(player().seekTo(now() - ms));
        services.settle(PlayerProvider::kTickMs);
    }
    // Lets the seeks and reopenings started without waiting finish, the clock standing still.
    void settle() { services.settle(0); }

    testing_support::ScreenServices services;
    bool ready = false;
};

} // namespace radio_player_testing
