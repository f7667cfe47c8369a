#include "app/controllers/controller_control_slide_player.h"
#include "app/managers/manager_my_data.h"
#include "app/widgets/controls/control_podcast_player.h"
#include "app/widgets/controls/control_radio_player.h"
#include "app/widgets/panels/panel_pod_reply_list.h"
#include "app/widgets/panels/panel_podcast_detail.h"
#include "tests/app/controllers/radio_player_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using radio_player_testing::koreaMs;
using radio_player_testing::PlayingServices;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

const QString kPlayEnd = QStringLiteral("/50/99/Data_AppAct_PlayEnd_Podcast.asp");

PodcastPanelData panelData(int itemID, int listedDuration = 0)
{
    PodcastPanelData data;
    data.episode.duration = listedDuration;
    data.program.progID = 11003;
    data.program.category = 1;
    data.program.progName = QStringLiteral("아침 뉴스 브리핑");
    data.episode.itemID = itemID;
    data.episode.itemTitle = QStringLiteral("%1회").arg(itemID);
    return data;
}

// The main screen's services with the radio playing, and the slide player's controller.
struct SlidePlayer
{
    SlidePlayer()
        : s(koreaMs(10, 30))
        , controller(s.player(), s.services.root.myDataManager())
    {
    }

    QString url(int itemID) const { return s.services.env.server.origin().toString() + QStringLiteral("/podcast/11003/%1.mp3").arg(itemID); }
    void play(int itemID, int listedDuration = 0)
    {
        runTask(controller.setPodcastSrc(url(itemID), PlayingContentInfo{QStringLiteral("아침 뉴스 브리핑"), QStringLiteral("회차"), {}},
                                         panelData(itemID, listedDuration)));
    }
    std::optional<ModelPodcast> listened(int itemID) { return runTask(s.services.root.myDataManager().checkListenPodcast(itemID)); }
    // The end reports that reached the statistics server, as "itemID startTC/endTC".
    QStringList reports()
    {
        QStringList out;
        for (const auto &request : s.services.env.server.requestsTo(kPlayEnd))
            out.append(request.queryValue(QStringLiteral("itemID")) + u' ' + request.queryValue(QStringLiteral("startTC")) + u'/'
                       + request.queryValue(QStringLiteral("endTC")));
        return out;
    }
    bool reported(qsizetype count)
    {
        return waitUntil([&] { return s.services.env.server.requestsTo(kPlayEnd).size() == count; });
    }

    PlayingServices s;
    ControllerControlSlidePlayer controller;
};

TEST(ControllerControlSlidePlayer, TheEndOfListeningCountsACompletedEpisodeAsHeardToItsLength)
{
    using End = ControllerControlSlidePlayer::EndOfListening;
    const struct
    {
        qint64 position;
        qint64 duration;
        bool completed;
        End expected;
        int listed = 0; // HHMMSS
    } cases[] = {
        {754400, 3600000, false, {754, 3600, 754}},
        {59300, 60000, true, {60, 60, 0}},  // the engine ends short of the length
        {60000, 60400, false, {60, 60, 0}}, // replaced within the last second
        {0, 0, false, {0, 0, 0}},
        // Two steps of 30 s near the end of an episode listed as 1:30: the engine's length
        // still stood at its estimate; the list's is kept.
        {77000, 77000, true, {90, 90, 0}, 130},
        {40200, 77000, false, {40, 90, 40}, 130},
        {91000, 92000, false, {90, 90, 0}, 130}, // past the listed length: heard to the end
        {754400, 3600000, false, {754, 3723, 754}, 10203},
    };
    for (const auto &c : cases) {
        const End end = ControllerControlSlidePlayer::endOfListening(c.position, c.duration, c.completed, c.listed);
        EXPECT_EQ(end.savedTime, c.expected.savedTime) << c.position;
        EXPECT_EQ(end.playbackTime, c.expected.playbackTime) << c.position;
        EXPECT_EQ(end.storedSavedTime, c.expected.storedSavedTime) << c.position;
    }
}

TEST(ControllerControlSlidePlayer, AnEpisodeResumesWhereItWasLeftAndReportsBeforeTheNextStarts)
{
    SlidePlayer p;
    ASSERT_TRUE(p.s.ready);
    EXPECT_FALSE(p.controller.isDraggable()); // the radio plays

    const qsizetype radioSeeks = p.s.engine().seeks.size();
    p.play(30025);
    EXPECT_EQ(p.s.player().mode(), PlayerMode::podcastPlayer);
    EXPECT_EQ(p.s.openedUrl(), p.url(30025));
    EXPECT_EQ(p.s.engine().seeks.size(), radioSeeks); // never heard: from the start
    EXPECT_TRUE(p.controller.isPanelAttachedAndOpen());
    EXPECT_TRUE(p.controller.isDraggable());
    EXPECT_EQ(p.controller.podcastPanelData(), panelData(30025));

    // Another episode replaces it: the first one's position is stored and reported first.
    p.s.engine().setDuration(3600000);
    p.s.engine().setPosition(754400);
    p.play(30024);
    ASSERT_TRUE(p.reported(1));
    EXPECT_EQ(p.reports(), QStringList{"30025 754/3600"});
    const auto request = p.s.services.env.server.requestsTo(kPlayEnd).first();
    EXPECT_EQ(request.queryValue(QStringLiteral("pid")), QStringLiteral("11003"));
    EXPECT_EQ(request.queryValue(QStringLiteral("category")), QStringLiteral("1"));
    ASSERT_TRUE(p.listened(30025));
    EXPECT_EQ(p.listened(30025)->savedTime, 754);
    EXPECT_EQ(p.listened(30025)->playbackTime, 3600);
    EXPECT_FALSE(p.listened(30024)); // stored only when it ends

    // Back to the first: it starts at 754 s.
    p.play(30025);
    EXPECT_EQ(p.s.engine().seeks.last(), 754000);
    EXPECT_EQ(p.reports().size(), 2);
}

// Stepped to its end while the engine's length was still an estimate short of the file's,
// an episode is kept and reported with the length its list gives.
TEST(ControllerControlSlidePlayer, AnEpisodeEndedBeforeTheEngineKnewItsLengthKeepsTheListedOne)
{
    SlidePlayer p;
    ASSERT_TRUE(p.s.ready);
    p.play(32012, 130); // 1:30
    p.s.engine().setDuration(77000);
    p.s.engine().setPosition(77000);
    p.s.engine().complete();
    p.s.services.settle(PlayerProvider::kTickMs);
    ASSERT_TRUE(p.reported(1));
    EXPECT_EQ(p.reports(), QStringList{"32012 90/90"});
    ASSERT_TRUE(p.listened(32012));
    EXPECT_EQ(p.listened(32012)->playbackTime, 90);
    EXPECT_EQ(p.listened(32012)->savedTime, 0);
}

TEST(ControllerControlSlidePlayer, AFinishedEpisodeReportsItsFullLengthAndStartsAtZeroNextTime)
{
    SlidePlayer p;
    ASSERT_TRUE(p.s.ready);
    p.play(30023);
    p.s.engine().setDuration(60000);
    p.s.engine().complete();
    p.s.engine().setPosition(59300); // as libVLC reports the end
    p.s.services.settle(PlayerProvider::kTickMs);
    ASSERT_TRUE(p.reported(1));
    EXPECT_EQ(p.reports(), QStringList{"30023 60/60"});
    EXPECT_EQ(p.listened(30023)->savedTime, 0);

    // The end fires once; playing it again starts at 0.
    p.s.services.settle(PlayerProvider::kTickMs * 3);
    EXPECT_EQ(p.reports().size(), 1);
    const qsizetype before = p.s.engine().seeks.size();
    p.play(30023);
    for (qint64 seek : p.s.engine().seeks.mid(before))
        EXPECT_EQ(seek, 0);
}

TEST(ControllerControlSlidePlayer, ThePanelCollapsesWhenTheRadioComesBackAndItsFadesFollowThePosition)
{
    SlidePlayer p;
    ASSERT_TRUE(p.s.ready);
    p.play(30025);
    p.controller.showReplyPage();
    ASSERT_TRUE(p.controller.isPanelAttachedAndOpen());

    runTask(p.s.player().onStationChange()); // a channel change plays the radio
    p.s.services.settle(PlayerProvider::kTickMs);
    EXPECT_FALSE(p.controller.isPanelAttachedAndOpen());
    EXPECT_FALSE(p.controller.isShowReplyPage());
    EXPECT_FALSE(p.controller.isDraggable());

    // Position -> (player bar, podcast content) opacity.
    const struct
    {
        double position;
        double player;
        double podcast;
    } fades[] = {{0.0, 1.0, 0.0}, {0.25, 0.0, 0.0}, {0.5, 0.0, 0.0}, {0.75, 0.0, 0.5}, {1.0, 0.0, 1.0}};
    for (const auto &f : fades) {
        p.controller.onPanelSlide(f.position);
        EXPECT_NEAR(p.controller.playerOpacity(), f.player, 1e-3) << f.position;
        EXPECT_NEAR(p.controller.podcastOpacity(), f.podcast, 1e-3) << f.position;
    }
    p.controller.onPanelSlide(0.125);
    EXPECT_GT(p.controller.playerOpacity(), 0.0);
    EXPECT_LT(p.controller.playerOpacity(), 1.0);
}

TEST(ControllerControlSlidePlayer, AnAddressThatIsNotAWebAddressIsNotPlayed)
{
    SlidePlayer p;
    ASSERT_TRUE(p.s.ready);
    const QString live = p.s.openedUrl();
    for (const char *address : {"file:///etc/passwd", "/home/listener/a.mp3", "javascript:alert(1)"}) {
        runTask(p.controller.setPodcastSrc(QString::fromLatin1(address), {}, panelData(1)));
        EXPECT_EQ(p.s.openedUrl(), live) << address;
        EXPECT_FALSE(p.controller.isPanelAttachedAndOpen());
        EXPECT_FALSE(p.controller.podcastPanelData());
    }
    EXPECT_EQ(p.s.services.env.log.count(QStringLiteral("사유:") + ControllerControlSlidePlayer::kInvalidAddressReason), 3);

    // An empty address: the player's own refusal, and the panel stays down.
    runTask(p.controller.setPodcastSrc(QString(), {}, panelData(1)));
    EXPECT_EQ(p.s.player().mode(), PlayerMode::radioStreaming);
    EXPECT_FALSE(p.controller.isPanelAttachedAndOpen());
}

TEST(ControlPodcastPlayer, ShowsTheEpisodesDetailsOrItsRepliesOverTheTransportBar)
{
    SlidePlayer p;
    ASSERT_TRUE(p.s.ready);
    ControlPodcastPlayer content(p.s.services.context, p.controller);
    content.resize(432, 600);
    content.show();
    EXPECT_EQ(content.detail(), nullptr); // no episode yet
    EXPECT_FALSE(content.playerBar()->isRadioBar());

    p.play(30025);
    ASSERT_NE(content.detail(), nullptr);
    EXPECT_EQ(content.detail()->title()->text(), QStringLiteral("30025회"));
    p.s.services.settle(0);
    EXPECT_EQ(content.playerBar()->height(), ControlPodcastPlayer::kBarHeight);
    EXPECT_EQ(content.playerBar()->y(), 600 - ControlPodcastPlayer::kBarHeight);

    QTest::mouseClick(content.detail()->replyButton(), Qt::LeftButton);
    EXPECT_TRUE(p.controller.isShowReplyPage());
    ASSERT_NE(content.replies(), nullptr);
    EXPECT_EQ(content.detail(), nullptr);
    EXPECT_EQ(content.replies()->itemID(), 30025);
    EXPECT_EQ(content.replies()->progID(), 11003);
    QTest::mouseClick(content.replies()->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(p.controller.isShowReplyPage());
    ASSERT_NE(content.detail(), nullptr);
    p.s.services.settle(0); // the pages taken away go
}

} // namespace
