// Podcast episodes in the slide player, end to end: the player on the real libVLC engine
// (dummy audio output) plays the stand-in's episodes over HTTP with range requests; the
// listened positions go to the preferences and the end reports to the stand-in's statistics
// server. Playback needs wall time: the waits are generous, for a loaded machine.
#include "app/apis/api_get_info_podcast_list.h"
#include "app/controllers/controller_control_slide_player.h"
#include "app/desktop/desktop_file_manager.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_cache_data_api.h"
#include "app/managers/manager_connectivity.h"
#include "app/managers/manager_healty_check_service.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/manager_onair_program_provider.h"
#include "app/managers/manager_player_provider.h"
#include "app/managers/manager_podcast.h"
#include "app/managers/manager_program_info_data.h"
#include "app/managers/manager_socket.h"
#include "app/managers/manager_station.h"
#include "app/managers/station_info.h"
#include "app/services/media_store.h"
#include "app/widgets/controls/control_podcast_player.h"
#include "app/widgets/controls/control_radio_player.h"
#include "app/widgets/controls/control_slide_player.h"
#include "app/widgets/controls/control_sliding_up_panel.h"
#include "app/widgets/panels/panel_podcast_detail.h"
#include "platform/media_engine/vlc_media_engine.h"
#include "platform/platform_services.h"
#include "tests/support/fake_connectivity.h"
#include "tests/support/fresh_process_state.h"
#include "tests/support/standin_process.h"
#include "tests/support/test_config.h"
#include "tests/support/test_helpers.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <iostream>

using testing_support::runTask;
using testing_support::waitUntil;

namespace {

// An upper bound only, since the waits end as soon as their condition holds. A passing test does
// not spend it.
constexpr int kPlaybackWaitMs = 60000;
constexpr auto kPlayEnd = "[standin statistics] GET /50/99/Data_AppAct_PlayEnd_Podcast.asp?";

class PodcastEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testing_support::FreshProcessState::reset();
        const QString configPath = dir.filePath(QStringLiteral("standin.json"));
        ASSERT_TRUE(standin.start(QStringLiteral(DOD_STANDIN_BINARY), configPath));
        config = std::make_unique<testing_support::ScopedConfig>(platform::AppConfig::loadFile(configPath));
        resetStationInfosForTesting(); // the streams of this stand-in
        // The preferences and the engine are installed as pointers to members of this fixture, so
        // TearDown has to uninstall both before the members are destroyed.
        platform::installPreferences(&prefs);
        platform::installMediaEngine(&engine);
        AuthManager::initializeDevice();
        runTask(connectivity.initialize());
        DesktopFileManager::setDocumentsFolderForTesting(documents.path());
        runTask(files.initialize());
        myData = std::make_unique<MyDataManager>();
        podcasts = std::make_unique<PodcastManager>(*myData);
        player = std::make_unique<PlayerProvider>(stations, connectivity, files);
        runTask(player->init()); // the radio plays first, as after the start
        controller = std::make_unique<ControllerControlSlidePlayer>(*player, *myData);
    }
    void TearDown() override
    {
        if (HasFailure())
            std::cerr << "--- stand-in output ---\n"
                      << standin.output().toStdString();
        controller.reset();
        // A failed assertion in SetUp returns early, yet googletest still runs TearDown, so the
        // player may never have been made.
        if (player)
            runTask(player->dispose());
        player.reset();
        podcasts.reset();
        myData.reset();
        DesktopFileManager::setDocumentsFolderForTesting(std::nullopt);
        platform::installMediaEngine(nullptr);
        platform::installPreferences(nullptr);
        testing_support::FreshProcessState::reset();
    }

    // The episode of the programme's first page, as the episode list hands it on.
    PodcastPanelData episode(int progID, int itemID)
    {
        // Only page 1 is asked for. Without a page the result is all defaults, and with a page
        // that lacks itemID the programme is filled in but the episode is not. Callers therefore
        // check that streamUrl is not empty before playing.
        APIGetInfoPodcastList api;
        const std::optional<ModelPodcast> page = runTask(api.getModelsWithMyLike(1, progID, AuthManager::userNo()));
        PodcastPanelData data;
        if (!page)
            return data;
        data.program = page->progInfo;
        for (const ModelPodcastEpisode &item : page->itemList) {
            if (item.itemID == itemID)
                data.episode = item;
        }
        return data;
    }
    void play(const PodcastPanelData &data)
    {
        const PlayingContentInfo info{data.program.progName, data.episode.itemTitle, data.program.thumb};
        runTask(controller->setPodcastSrc(data.episode.streamUrl, info, data));
    }
    bool positionReaches(qint64 ms)
    {
        // True at once if the position is already at or past ms, so a caller who wants to see
        // progress must ask for more than the current position.
        return waitUntil([&] { return player->position().count() >= ms; }, kPlaybackWaitMs);
    }
    // The end reports the stand-in received, each as "itemID startTC/endTC".
    QStringList reports()
    {
        // The match runs up to the first white space, which takes the page name with its whole
        // query and leaves the rest of the output line.
        static const QRegularExpression report(QStringLiteral("Data_AppAct_PlayEnd_Podcast\\.asp\\?\\S*"));
        QStringList out;
        auto it = report.globalMatch(QString::fromUtf8(standin.output()));
        while (it.hasNext()) {
            // The host is a dummy that makes the captured text a full URL for QUrl to split. A
            // query of itemID=30025&startTC=31&endTC=75 comes out as "30025 31/75".
            const QUrlQuery query(QUrl(QStringLiteral("http://x/") + it.next().captured(0)).query());
            out.append(query.queryItemValue(QStringLiteral("itemID")) + u' ' + query.queryItemValue(QStringLiteral("startTC")) + u'/'
                       + query.queryItemValue(QStringLiteral("endTC")));
        }
        return out;
    }
    bool reported(qsizetype count)
    {
        return waitUntil([&] { return standin.output().count(kPlayEnd) >= count; }, kPlaybackWaitMs);
    }
    std::optional<ModelPodcast> listened(int itemID) { return runTask(myData->checkListenPodcast(itemID)); }

    // The order of these members matters: prefs takes its path from dir, and connectivity refers
    // to network, so each must stand after what it uses. Destruction runs the other way round.
    QTemporaryDir dir;
    QTemporaryDir documents;
    testing_support::StandinProcess standin;
    std::unique_ptr<testing_support::ScopedConfig> config;
    platform::Preferences prefs{dir.filePath(QStringLiteral("preferences.json"))};
    fakes::FakeConnectivity network{platform::ConnectivityKind::ethernet};
    ConnectivityManager connectivity{network};
    DesktopFileManager files;
    MediaStore mediaStore;
    // The dummy audio output needs no sound device, while the stream is still fetched and decoded
    // by libVLC.
    platform::VlcMediaEngine engine{{QStringLiteral("--aout=adummy")}};
    StationManager stations;
    // Held by pointer because these can be made only in SetUp, once the configuration, the
    // preferences and the engine are in place.
    std::unique_ptr<MyDataManager> myData;
    std::unique_ptr<PodcastManager> podcasts;
    std::unique_ptr<PlayerProvider> player;
    std::unique_ptr<ControllerControlSlidePlayer> controller;
};

TEST_F(PodcastEndToEnd, AnEpisodeLeftForTheRadioResumesWhereItWasLeft)
{
    const PodcastPanelData news = episode(11003, 30025);
    ASSERT_FALSE(news.episode.streamUrl.isEmpty());
    play(news);
    EXPECT_TRUE(controller->isPanelAttachedAndOpen());
    ASSERT_TRUE(positionReaches(1000));
    runTask(player->seekTo(30000));
    ASSERT_TRUE(positionReaches(31000));

    // The radio takes over: the episode's position is kept and reported.
    runTask(player->onStationChange());
    ASSERT_TRUE(reported(1));
    const std::optional<ModelPodcast> left = listened(30025);
    ASSERT_TRUE(left && left->savedTime);
    // The position is in milliseconds and savedTime in seconds: having passed 31000 ms, at least
    // 31 is kept. Staying under 60 shows that the 75-second episode was left midway.
    EXPECT_GE(*left->savedTime, 31);
    EXPECT_LT(*left->savedTime, 60);
    EXPECT_EQ(left->playbackTime, 75); // the stand-in's episode for this item
    // The report must carry the same second as the stored record, for example "30025 31/75", and
    // there must be exactly one.
    EXPECT_EQ(reports(), QStringList{QStringLiteral("30025 %1/75").arg(*left->savedTime)});
    EXPECT_TRUE(waitUntil([&] { return !controller->isPanelAttachedAndOpen(); }, kPlaybackWaitMs));

    // Played again, it goes on from there.
    play(news);
    ASSERT_TRUE(waitUntil([&] { return player->position().count() > 0; }, kPlaybackWaitMs));
    // One second of slack for the resume: with 31 saved, the first position seen must be at least
    // 30000 ms, far from the start of the episode.
    EXPECT_GE(player->position().count(), *left->savedTime * 1000 - 1000);
}

TEST_F(PodcastEndToEnd, AShortEpisodePlayedToItsEndIsReportedWholeAndStartsAgainFromTheBeginning)
{
    const PodcastPanelData minute = episode(14001, 34003);
    ASSERT_FALSE(minute.episode.streamUrl.isEmpty());
    play(minute);
    ASSERT_TRUE(reported(1));
    // The report gives the full length on both sides, whereas the stored position below is 0,
    // which is what lets the next play begin at the start.
    EXPECT_EQ(reports(), QStringList{"34003 6/6"});
    // The record is awaited on its own, as the report's arrival does not show that the record is
    // already stored.
    ASSERT_TRUE(waitUntil([&] { return listened(34003).has_value(); }, kPlaybackWaitMs));
    EXPECT_EQ(listened(34003)->savedTime, 0);
    EXPECT_EQ(listened(34003)->playbackTime, 6);
}

// The slide player on screen, as at the bottom of the main screen with the panel docked: the
// episode opens the podcast player; the listener lets it down to the player bar, pulls it up
// again with the mouse and lets it down, while the episode plays on.
TEST_F(PodcastEndToEnd, TheListenerPullsThePodcastPlayerUpAndLetsItDown)
{
    SocketManager sockets;
    CacheDataApiManager cache;
    HealtyCheckService health(*player);
    ProgramInfoDataManager programs(sockets, cache, health);
    OnairProgramProvider onair({});
    toolkit::AppContext context;
    context.provide<PlayerProvider>(player.get())
        .provide<StationManager>(&stations)
        .provide<ProgramInfoDataManager>(&programs)
        .provide<OnairProgramProvider>(&onair)
        .provide<ControllerControlSlidePlayer>(controller.get())
        .provide<MediaStore>(&mediaStore)
        .provide<MyDataManager>(myData.get())
        .provide<PodcastManager>(podcasts.get());
    // Declared after the managers and the context, so the screen and its child widgets are
    // destroyed before what they use.
    QWidget screen;
    screen.resize(432, 768);
    auto *slot = new ControlSlidePlayer(context, nullptr, &screen);
    slot->setGeometry(0, 768 - ControlSlidePlayer::kOpenReserve - 100, 432, 100);
    screen.show();
    ControlSlidingUpPanel *panel = slot->panel();
    ASSERT_NE(panel, nullptr);
    // Position 0.0 is the docked bar and 1.0 the open player. The animation must also have ended,
    // or a value merely passed through could count.
    const auto settled = [&](double position) {
        return waitUntil([&] { return !panel->isAnimating() && panel->position() == position; }, kPlaybackWaitMs);
    };
    // A drag on the layer shown, by dy pixels upwards.
    const auto drag = [&](int dy) {
        // The widget is chosen once per drag, so press, moves and release all go to the same one
        // even if the other layer appears meanwhile.
        QWidget *grip = slot->playerBar()->isVisible() ? static_cast<QWidget *>(slot->playerBar()) : slot->podcastPlayer();
        const QPoint at = grip->mapFrom(panel, QPoint(200, 40));
        // The path is fixed in global coordinates because the grip may move with the panel. The
        // local point is worked out anew for each event.
        const QPointF global = grip->mapToGlobal(QPointF(at));
        QTest::mousePress(grip, Qt::LeftButton, {}, at);
        // Two moves, so the panel sees a drag under way: 400 gives 200 and then 400 pixels up, and
        // -400 gives the same distances down.
        for (const int step : {dy / 2, dy}) {
            QMouseEvent move(QEvent::MouseMove, grip->mapFromGlobal(global - QPointF(0, step)), global - QPointF(0, step),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(grip, &move);
        }
        QTest::mouseRelease(grip, Qt::LeftButton, {}, grip->mapFromGlobal(global - QPointF(0, dy)).toPoint());
    };

    const PodcastPanelData news = episode(11003, 30025);
    ASSERT_FALSE(news.episode.streamUrl.isEmpty());
    play(news);
    ASSERT_TRUE(settled(1.0));
    // The open panel reaches from the slot's bottom edge, kOpenReserve above the screen's bottom,
    // to the top of the screen.
    EXPECT_EQ(panel->height(), 768 - ControlSlidePlayer::kOpenReserve);
    ASSERT_NE(slot->podcastPlayer(), nullptr);
    ASSERT_NE(slot->podcastPlayer()->detail(), nullptr);
    EXPECT_EQ(slot->podcastPlayer()->detail()->title()->text(), news.episode.itemTitle);
    ASSERT_TRUE(positionReaches(1000));

    controller->closePanel();
    ASSERT_TRUE(settled(0.0));
    EXPECT_TRUE(slot->playerBar()->isVisible());
    EXPECT_FALSE(slot->podcastPlayer()->isVisible());

    drag(400);
    ASSERT_TRUE(settled(1.0));
    EXPECT_TRUE(controller->isPanelAttachedAndOpen());
    EXPECT_TRUE(slot->podcastPlayer()->isVisible());
    EXPECT_FALSE(slot->playerBar()->isVisible());

    drag(-400);
    ASSERT_TRUE(settled(0.0));
    EXPECT_FALSE(controller->isPanelAttachedAndOpen());
    EXPECT_EQ(player->mode(), PlayerMode::podcastPlayer);
    // Taken after the panel has settled, so the further 500 ms can only come from playback that
    // continued with the player let down.
    const qint64 before = player->position().count();
    EXPECT_TRUE(positionReaches(before + 500)); // it plays on
}

} // namespace
