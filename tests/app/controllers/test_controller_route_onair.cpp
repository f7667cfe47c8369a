#include "app/controllers/controller_floating_bottom_panel.h"
#include "app/controllers/controller_route_onair.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_player_provider.h"
#include "app/managers/manager_station.h"
#include "tests/app/controllers/fake_onair_main_screen.h"
#include "tests/app/managers/player_test_environment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using testing_support::runTask;

namespace {

class RouteOnairControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runTask(player.init());
        stations.setCurrentChannelIndex(1);
        controller = std::make_unique<RouteOnairController>(stations, player, mainScreen, panel);
    }

    // Lets the pages and the panel's animations finish.
    void settle() { env.time.advance(500); }
    void playPodcast() { runTask(player.setSrc(player_testing::PlayerEnvironment::podcastUrl(), std::nullopt, PlayerMode::podcastPlayer)); }
    int opened() const { return static_cast<int>(env.engine.players.first()->opened.size()); }

    player_testing::PlayerEnvironment env;
    StationManager stations;
    PlayerProvider player{stations, env.connectivity, env.files};
    FloatingBottomPanelController panel;
    onair_testing::FakeMainScreen mainScreen;
    std::unique_ptr<RouteOnairController> controller;
};

} // namespace

TEST_F(RouteOnairControllerTest, StartsOnTheCurrentChannelsPageAndTakesTheReTap)
{
    EXPECT_EQ(controller->tabIndex(), 1);
    EXPECT_TRUE(controller->isInRadioIndex());
    ASSERT_TRUE(mainScreen.onClickOnair);
    controller->dispose();
    EXPECT_FALSE(mainScreen.onClickOnair);
    stations.setCurrentChannelIndex(2); // no longer followed
    settle();
    EXPECT_EQ(controller->tabIndex(), 1);
}

// A page chosen sets the channel once; the station manager's notification moves the pages to
// where they already are, which changes nothing more.
TEST_F(RouteOnairControllerTest, PagesAndChannelFollowEachOtherWithoutEcho)
{
    QSignalSpy stationChanges(&stations, &toolkit::ChangeNotifier::changed);
    const int openedBefore = opened();
    controller->setTabIndex(2);
    settle();
    EXPECT_EQ(stations.currentChannelIndex(), 2);
    EXPECT_EQ(stationChanges.count(), 1);
    EXPECT_DOUBLE_EQ(controller->tabController().position(), 2.0);
    // The root providers restart the player on a station change, not the on-air screen.
    EXPECT_EQ(opened(), openedBefore);
    EXPECT_EQ(mainScreen.calls, (QStringList{QStringLiteral("showPanels")}));
    EXPECT_EQ(panel.panelState(), FloatingBottomPanelState::inLive);

    // The other way round: a channel set elsewhere moves the pages, once.
    stationChanges.clear();
    stations.setCurrentChannelIndex(0);
    settle();
    EXPECT_EQ(controller->tabIndex(), 0);
    EXPECT_EQ(stationChanges.count(), 1);

    // The same page again changes nothing while the radio plays.
    controller->onIndexChangedByTab(0);
    EXPECT_EQ(stationChanges.count(), 1);
}

TEST_F(RouteOnairControllerTest, ThePodcastPageDocksThePanelAndKeepsTheChannel)
{
    controller->setTabIndex(RouteOnairController::kPodcastPage);
    settle();
    EXPECT_FALSE(controller->isInRadioIndex());
    EXPECT_EQ(stations.currentChannelIndex(), 1);
    EXPECT_EQ(panel.panelState(), FloatingBottomPanelState::inDocked);
    EXPECT_TRUE(panel.isDocked());
    EXPECT_EQ(mainScreen.calls, (QStringList{QStringLiteral("hidePanels")}));

    // A change of region brings the current channel's page back and floats the panel.
    stations.setCurrentStationIndex(3);
    settle();
    EXPECT_EQ(controller->tabIndex(), 1);
    EXPECT_EQ(panel.panelState(), FloatingBottomPanelState::inLive);
    EXPECT_TRUE(panel.isFloating());
}

TEST_F(RouteOnairControllerTest, AChannelPageOnAnotherTabDocks)
{
    mainScreen.selected = 4;
    controller->setTabIndex(0);
    settle();
    EXPECT_EQ(stations.currentChannelIndex(), 0);
    EXPECT_EQ(panel.panelState(), FloatingBottomPanelState::inDocked);
    EXPECT_EQ(mainScreen.calls, (QStringList{QStringLiteral("hidePanels")}));
}

TEST_F(RouteOnairControllerTest, WhileAPodcastPlaysTheSameChannelIsSetAgain)
{
    playPodcast();
    controller->setTabIndex(RouteOnairController::kPodcastPage);
    settle();
    QSignalSpy stationChanges(&stations, &toolkit::ChangeNotifier::changed);
    controller->setTabIndex(1);
    settle();
    EXPECT_EQ(stationChanges.count(), 1);
    EXPECT_EQ(stations.currentChannelIndex(), 1);
}

TEST_F(RouteOnairControllerTest, TheOnairTabTappedAgain)
{
    // While a podcast plays: the podcast page.
    playPodcast();
    mainScreen.onClickOnair();
    settle();
    EXPECT_EQ(controller->tabIndex(), RouteOnairController::kPodcastPage);
    EXPECT_FALSE(mainScreen.calls.contains(QStringLiteral("closeChatPanel")));

    // While the radio plays on the podcast page: the channel's page, and the chat closes.
    runTask(player.onStationChange());
    mainScreen.calls.clear();
    mainScreen.onClickOnair();
    settle();
    EXPECT_EQ(controller->tabIndex(), 1);
    EXPECT_TRUE(mainScreen.calls.contains(QStringLiteral("closeChatPanel")));
}

TEST_F(RouteOnairControllerTest, GradientStops)
{
    struct Case
    {
        double height;
        int bgGrad;
        QList<double> stops;
    };
    const double last768 = (768.0 - 346.0 + 56.0) / 768.0;
    const double d50 = (768.0 - 346.0) / 2.0 / 768.0;
    const Case cases[] = {
        {768, 0, {0, 0, 0, 0, last768}},
        {768, 50, {d50 * 0.2, d50 * 0.5, d50, d50 * 1.5, last768}},
        {768, 200, {0.2 * 422 / 768, 0.5 * 422 / 768, 422.0 / 768, 1.5 * 422 / 768, last768}}, // c is at least 1
        {300, 50, {0, 0, 0, 0, 10.0 / 300}},                                                   // shorter than the reserve
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.height).arg(c.bgGrad).toStdString());
        const QList<double> stops = RouteOnairController::computeGradientCenterRatioList(c.height, c.bgGrad);
        ASSERT_EQ(stops.size(), 5);
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(stops.at(i), c.stops.at(i), 1e-12) << i;
    }
    EXPECT_DOUBLE_EQ(RouteOnairController::getBottomPadding(0, 0), 366.0);
    EXPECT_DOUBLE_EQ(RouteOnairController::getBottomPadding(400, 0), 400.0);
}
