#include "app/managers/manager_healty_check_service.h"
#include "app/managers/manager_onair_program_provider.h"
#include "app/managers/manager_player_provider.h"
#include "app/managers/manager_program_info_data.h"
#include "app/managers/manager_station.h"
#include "app/managers/station_info.h"
#include "app/routes/route_main.h"
#include "app/utils/rozizi_theme.h"
#include "tests/app/managers/program_data_fixture.h"
#include "tests/support/screen_services.h"
#include "tests/support/test_helpers.h"
#include "toolkit/page_route.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

using program_data_testing::koreaMs;
using testing_support::ScreenServices;
using testing_support::waitUntil;

namespace {

QString programName(int channel)
{
    return QStringLiteral("채널%1 프로그램").arg(channel);
}

// The services after the start-up checks: the running state normal, the schedules (one
// programme a day per channel, named after its channel) served, the programme data made
// and settled on the current channel.
struct MainServices
{
    explicit MainServices(int channel = 0)
    {
        services.env.server.route(program_data_testing::kProgramPath, [](const fakes::RecordedRequest &request) {
            const int ch = program_data_testing::intQuery(request, "ch");
            const QJsonObject day{{"ProgramList", QJsonArray{program_data_testing::program(ch, 100 + ch, programName(ch), 0, 2359)}}};
            return fakes::FakeReply::json(QJsonDocument(day).toJson(QJsonDocument::Compact));
        });
        root().stationManager().setCurrentChannelIndex(channel);
        AppManager::setAppRunningState(AppRunningState::normal);
        root().programInfoDataManager();
        settled = waitUntil([&] {
            services.settle(0);
            return !programs().isChangingStation() && programs().currentChannelIndex() == channel;
        });
    }

    // "/main" shown as the first page of the window.
    RouteMain *show()
    {
        toolkit::Navigator *window = services.show(
            [this] { return new toolkit::PageRoute([this] { return new RouteMain(services.context); }); });
        return window->findChild<RouteMain *>();
    }
    RootProviders &root() { return services.root; }
    ProgramInfoDataManager &programs() { return services.root.programInfoDataManager(); }
    PlayerProvider &player() { return services.root.playerProvider(); }
    // The player plays the channel's stream, its start finished.
    bool plays(int channel)
    {
        return services.playerStarted(STATION_INFOS().at(channel).stationInfoDetails.at(0).streamingUrl) && player().isPlaying();
    }
    // Whether the player is (or is not) playing once it has told its listeners.
    bool playing(bool wanted)
    {
        QSignalSpy ticks(&player(), &toolkit::ChangeNotifier::changed);
        return waitUntil([&] {
            services.settle(PlayerProvider::kTickMs);
            return !ticks.isEmpty() && player().isPlaying() == wanted;
        });
    }

    ScreenServices services{koreaMs(10, 30)};
    bool settled = false;
};

TEST(RouteMain, SetsUpThePlayerAndTheProgrammeDataAtOnceAndTheHeartbeatAndColourAfterTheFirstFrame)
{
    MainServices main(1);
    ASSERT_TRUE(main.settled);
    RootProviders &root = main.root();
    RoziziTheme &theme = root.roziziTheme();
    theme.changeColor(0); // a colour the page must replace
    HealtyCheckService &health = root.healtyCheckService();
    main.services.env.server.clearRequests();
    ASSERT_FALSE(root.playerProvider().handlerInitialized());
    ASSERT_FALSE(main.services.env.connectivity.hasStopperCallback());

    RouteMain page(main.services.context);
    // At once: the player with its stop check as the network's stop action.
    EXPECT_TRUE(root.playerProvider().handlerInitialized());
    EXPECT_TRUE(main.services.env.connectivity.hasStopperCallback());
    EXPECT_FALSE(health.isHeartBeatRunning());
    EXPECT_EQ(theme.themeData().primaryColor, RoziziTheme::channelColor(0));

    main.services.settle(0);
    EXPECT_TRUE(health.isHeartBeatRunning());
    EXPECT_EQ(theme.themeData().primaryColor, RoziziTheme::channelColor(1));
    EXPECT_TRUE(main.services.env.log.contains(QStringLiteral("[RouteMain] main page shown")));
    EXPECT_TRUE(main.plays(1));
    // The station had not changed: only a forced change fetches the schedules again.
    EXPECT_TRUE(waitUntil([&] { return !main.services.env.server.requestsTo(program_data_testing::kProgramPath).isEmpty(); }));

    // A lost connection stops the radio through the player's stop check.
    main.services.env.network.setKind(platform::ConnectivityKind::none);
    EXPECT_TRUE(main.playing(false));
}

TEST(RouteMain, TheLabelsFollowTheChannelTheProgrammeOnAirAndTheSong)
{
    MainServices main(0);
    ASSERT_TRUE(main.settled);
    RouteMain &page = *main.show();
    for (const int channel : {1, 2, 0}) {
        SCOPED_TRACE(channel);
        main.root().stationManager().setCurrentChannelIndex(channel);
        EXPECT_EQ(page.channelLabel()->text(), STATION_INFOS().at(channel).stationName);
        EXPECT_TRUE(waitUntil([&] {
            main.services.settle(0);
            return page.programLabel()->text() == programName(channel) && main.programs().currentChannelIndex() == channel;
        }));
        EXPECT_TRUE(page.songLabel()->text().isEmpty()); // the earlier channel's song is gone

        const QString title = QStringLiteral("노래 %1").arg(channel);
        main.programs().onReceiveOnairSongData(QJsonObject{{"Artist", QStringLiteral("가수")}, {"Title", title}}, 0, channel);
        main.services.settle(0);
        EXPECT_EQ(page.songLabel()->text(), QStringLiteral("가수 - ") + title);
    }
}

TEST(RouteMain, TheButtonPausesAndPlays)
{
    MainServices main(0);
    ASSERT_TRUE(main.settled);
    RouteMain &page = *main.show();
    const auto shows = [&](QStyle::StandardPixmap icon) {
        return page.playButton()->icon().pixmap(40).toImage() == page.style()->standardIcon(icon).pixmap(40).toImage();
    };
    ASSERT_TRUE(main.plays(0));
    ASSERT_TRUE(main.playing(true));
    EXPECT_TRUE(shows(QStyle::SP_MediaPause));
    for (const bool playing : {false, true, false}) {
        SCOPED_TRACE(playing);
        QTest::mouseClick(page.playButton(), Qt::LeftButton);
        EXPECT_TRUE(main.playing(playing));
        EXPECT_TRUE(shows(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    }
}

} // namespace
