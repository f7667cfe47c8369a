#include "app/managers/manager_onair_program_provider.h"
#include "app/managers/manager_player_provider.h"
#include "app/managers/manager_program_info_data.h"
#include "app/managers/manager_station.h"
#include "app/managers/station_info.h"
#include "app/routes/route_onair.h"
#include "tests/app/managers/program_data_fixture.h"
#include "tests/support/screen_services.h"
#include "tests/support/test_helpers.h"
#include "toolkit/fire_and_forget.h"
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
// and settled on the current channel, the player started.
struct OnairServices
{
    OnairServices()
    {
        services.env.server.route(program_data_testing::kProgramPath, [](const fakes::RecordedRequest &request) {
            const int ch = program_data_testing::intQuery(request, "ch");
            const QJsonObject day{{"ProgramList", QJsonArray{program_data_testing::program(ch, 100 + ch, programName(ch), 0, 2359)}}};
            return fakes::FakeReply::json(QJsonDocument(day).toJson(QJsonDocument::Compact));
        });
        AppManager::setAppRunningState(AppRunningState::normal);
        settled = waitUntil([&] {
            services.settle(0);
            return !programs().isChangingStation();
        });
        toolkit::fireAndForget(player().init(), QStringLiteral("test"));
    }

    // The stand-in shown as the first page of the window.
    RouteOnair *show()
    {
        toolkit::Navigator *window = services.show(
            [this] { return new toolkit::PageRoute([this] { return new RouteOnair(services.context); }); });
        return window->findChild<RouteOnair *>();
    }
    ProgramInfoDataManager &programs() { return services.root.programInfoDataManager(); }
    PlayerProvider &player() { return services.root.playerProvider(); }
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

TEST(RouteOnairStandIn, TheLabelsFollowTheChannelTheProgrammeOnAirAndTheSong)
{
    OnairServices onair;
    ASSERT_TRUE(onair.settled);
    RouteOnair &page = *onair.show();
    for (const int channel : {1, 2, 0}) {
        SCOPED_TRACE(channel);
        onair.services.root.stationManager().setCurrentChannelIndex(channel);
        EXPECT_EQ(page.channelLabel()->text(), STATION_INFOS().at(channel).stationName);
        EXPECT_TRUE(waitUntil([&] {
            onair.services.settle(0);
            return page.programLabel()->text() == programName(channel) && onair.programs().currentChannelIndex() == channel;
        }));
        EXPECT_TRUE(page.songLabel()->text().isEmpty()); // the earlier channel's song is gone

        const QString title = QStringLiteral("노래 %1").arg(channel);
        onair.programs().onReceiveOnairSongData(QJsonObject{{"Artist", QStringLiteral("가수")}, {"Title", title}}, 0, channel);
        onair.services.settle(0);
        EXPECT_EQ(page.songLabel()->text(), QStringLiteral("가수 - ") + title);
    }
}

TEST(RouteOnairStandIn, TheButtonPausesAndPlays)
{
    OnairServices onair;
    ASSERT_TRUE(onair.settled);
    RouteOnair &page = *onair.show();
    const auto shows = [&](QStyle::StandardPixmap icon) {
        return page.playButton()->icon().pixmap(40).toImage() == page.style()->standardIcon(icon).pixmap(40).toImage();
    };
    ASSERT_TRUE(onair.services.playerStarted(STATION_INFOS().at(0).stationInfoDetails.at(0).streamingUrl));
    ASSERT_TRUE(onair.playing(true));
    EXPECT_TRUE(shows(QStyle::SP_MediaPause));
    for (const bool playing : {false, true, false}) {
        SCOPED_TRACE(playing);
        QTest::mouseClick(page.playButton(), Qt::LeftButton);
        EXPECT_TRUE(onair.playing(playing));
        EXPECT_TRUE(shows(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    }
}

} // namespace
