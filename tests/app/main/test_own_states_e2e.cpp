// The listener's own states end to end, the demo member stored: a state changed on one screen
// shows on every other screen of the same item that the listener goes back or over to, without
// a request to learn it again, and a tap there does the opposite of the state now shown, once.
#include "tests/app/main/demo_member_app.h"
#include "tests/support/standin_process.h"

namespace {

const QString kSubscribeProgram = QStringLiteral("/50/05/SetInfo_Subscribe_Prog.asp");
const QString kSubscribedPrograms = QStringLiteral("/50/05/GetInfo_Subscribe_Prog.asp");
const QString kSubscribePodcast = QStringLiteral("/50/05/SetInfo_Subscribe_Podcast.asp");
const QString kSubscribedPodcasts = QStringLiteral("/50/05/GetInfo_Subscribe_Podcast.asp");
const QString kSongFeel = QStringLiteral("/50/02/SetInfo_Song_Feel.asp");
const QString kSongLike = QStringLiteral("/50/02/ModifyInfo_Song_Like.asp");
const QString kLikedSongs = QStringLiteral("/50/02/GetInfo_MySong_List.asp");

class OwnStatesEndToEnd : public apprun::DemoMemberAppTest
{
protected:
    QList<QUrlQuery> sent(const QString &path) { return testing_support::queriesSentTo(run.standin.output(), path); }
    qsizetype count(const QString &path) { return sent(path).size(); }
    // Whether the stand-in has logged count requests to path, once it has.
    bool sentTimes(const QString &path, qsizetype times)
    {
        return testing_support::waitUntil([&] { return count(path) >= times || !run.app.isRunning(); }, kTimeoutMs) && count(path) == times;
    }
    bool textBecomes(const QString &name, const QString &text)
    {
        return testing_support::waitUntil([&] { return ask(QStringLiteral("text ") + name) == text || !run.app.isRunning(); }, kTimeoutMs)
               && ask(QStringLiteral("text ") + name) == text;
    }
    bool closeGuide()
    {
        return becomesVisible(QStringLiteral("mainGuide")) && click(QStringLiteral("guideCloseIcon"));
    }
    // The message a subscription's answer shows, closed.
    bool closeMessage() { return becomesVisible(QStringLiteral("dialogButton")) && click(QStringLiteral("dialogButton")); }
    // Back on the row of a programme subscribed once elsewhere (subscribePath): it shows
    // subscribed without the subscriptions (listPath) asked again, and its tap cancels, once.
    void expectSubscribedThenCancelledOnce(const QString &subscribePath, const QString &listPath, qsizetype lists, bool toldByMessage)
    {
        EXPECT_TRUE(textBecomes(QStringLiteral("programSubscribe"), QStringLiteral("구독중")));
        EXPECT_EQ(count(listPath), lists);
        ASSERT_TRUE(click(QStringLiteral("programSubscribe")));
        ASSERT_TRUE(sentTimes(subscribePath, 2));
        EXPECT_EQ(sent(subscribePath).last().queryItemValue(QStringLiteral("subscribe")), QStringLiteral("0"));
        if (toldByMessage) {
            ASSERT_TRUE(closeMessage());
        }
        EXPECT_TRUE(textBecomes(QStringLiteral("programSubscribe"), QStringLiteral("구독하기+")));
        EXPECT_EQ(count(subscribePath), 2);
    }
};

// A programme subscribed on its home shows subscribed on the schedule's row it was opened
// from; the row's tap then cancels it, with one request.
TEST_F(OwnStatesEndToEnd, AProgrammeSubscribedOnItsHomeIsSubscribedOnTheScheduleRow)
{
    ASSERT_TRUE(closeGuide());
    ASSERT_TRUE(click(QStringLiteral("bottomTab1")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("programListTabs")));
    ASSERT_TRUE(click(QStringLiteral("programSearchButton")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteProgramSearch")));
    ASSERT_EQ(ask(QStringLiteral("type programSearchField 런치")), QStringLiteral("ok"));
    ASSERT_TRUE(textBecomes(QStringLiteral("programName"), QStringLiteral("런치 박스 라디오")));
    ASSERT_TRUE(textBecomes(QStringLiteral("programSubscribe"), QStringLiteral("구독하기+")));
    const qsizetype lists = count(kSubscribedPrograms);

    ASSERT_TRUE(click(QStringLiteral("programPicture")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("programHomePage")));
    ASSERT_TRUE(click(QStringLiteral("homeSubscribe")));
    ASSERT_TRUE(sentTimes(kSubscribeProgram, 1));
    ASSERT_TRUE(closeMessage());
    ASSERT_TRUE(click(QStringLiteral("homeBack")));
    ASSERT_TRUE(becomesHidden(QStringLiteral("programHomePage")));

    expectSubscribedThenCancelledOnce(kSubscribeProgram, kSubscribedPrograms, lists, true);
}

// A podcast programme subscribed in its episode list shows subscribed on the list's row it
// was opened from; the row's tap then cancels it, with one request.
TEST_F(OwnStatesEndToEnd, APodcastSubscribedInItsEpisodeListIsSubscribedOnItsRow)
{
    ASSERT_TRUE(closeGuide());
    ASSERT_TRUE(click(QStringLiteral("onairTab3")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteOnairPodcast")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return ask(QStringLiteral("scrollto seeAllCategory1")) == QLatin1String("ok"); }, kTimeoutMs));
    ASSERT_TRUE(click(QStringLiteral("seeAllCategory1")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("RoutePodcastProgramList")));
    ASSERT_TRUE(textBecomes(QStringLiteral("programName"), QStringLiteral("아침 뉴스 브리핑")));
    ASSERT_TRUE(textBecomes(QStringLiteral("programSubscribe"), QStringLiteral("구독하기+")));
    const qsizetype lists = count(kSubscribedPodcasts);

    ASSERT_TRUE(click(QStringLiteral("programName")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("RoutePodcastEpisodeList")));
    ASSERT_TRUE(textBecomes(QStringLiteral("episodeListSubscribe"), QStringLiteral("구독")));
    ASSERT_TRUE(click(QStringLiteral("episodeListSubscribe")));
    ASSERT_TRUE(sentTimes(kSubscribePodcast, 1));
    ASSERT_TRUE(textBecomes(QStringLiteral("episodeListSubscribe"), QStringLiteral("구독중")));
    ASSERT_TRUE(click(QStringLiteral("episodeListBack")));
    ASSERT_TRUE(becomesHidden(QStringLiteral("RoutePodcastEpisodeList")));

    expectSubscribedThenCancelledOnce(kSubscribePodcast, kSubscribedPodcasts, lists, false);
}

// A song liked on the programme home's song list is among the my page's liked songs; taken
// back on the likes page, the home's heart then likes it again, with one request.
TEST_F(OwnStatesEndToEnd, ASongLikedOnTheHomeIsLikedOnTheMyPageAndBack)
{
    ASSERT_NO_FATAL_FAILURE(openChannelOneHome());
    ASSERT_TRUE(clickAcross(QStringLiteral("TabStrip"), 0.55)); // "선곡표"
    ASSERT_TRUE(becomesVisible(QStringLiteral("panelTabMusicSchedule")));
    ASSERT_TRUE(click(QStringLiteral("musicScheduleBackward")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("songHeart")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("homeCollapsedTitle")));
    const QString title = ask(QStringLiteral("text songTitle"));
    ASSERT_TRUE(click(QStringLiteral("songHeart")));
    ASSERT_TRUE(sentTimes(kSongFeel, 1));
    const QString songProgPK = sent(kSongFeel).first().queryItemValue(QStringLiteral("songProgPK"));

    // "MY" shows the song among the liked ones, and its likes page takes the like back.
    ASSERT_TRUE(click(QStringLiteral("bottomTab3")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteMy")));
    EXPECT_TRUE(becomesVisible(title));
    // The liked songs were fetched once, with the new one; every screen reads them from here on.
    const qsizetype lists = count(kLikedSongs);
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return ask(QStringLiteral("scrollto myLikeEntry")) == QLatin1String("ok") && ask(QStringLiteral("click myLikeEntry")) == QLatin1String("ok"); },
        kTimeoutMs));
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteMyLike")));
    ASSERT_TRUE(becomesVisible(title));
    const qsizetype unlikes = count(kSongLike);
    ASSERT_TRUE(click(QStringLiteral("songHeart"))); // the newest liked song comes first
    ASSERT_TRUE(sentTimes(kSongLike, unlikes + 1));
    EXPECT_EQ(sent(kSongLike).last().queryItemValue(QStringLiteral("SongProgPK")), songProgPK);
    ASSERT_TRUE(becomesHidden(title));
    EXPECT_EQ(count(kLikedSongs), lists);

    // Back on the programme's home the heart is grey: its tap likes the song again.
    ASSERT_TRUE(click(QStringLiteral("appBarBack")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteMy")));
    ASSERT_TRUE(click(QStringLiteral("bottomTab2")));
    ASSERT_TRUE(click(QStringLiteral("onairTab1")));
    ASSERT_TRUE(click(QStringLiteral("onairChannelPage1")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("programHomePage")));
    ASSERT_TRUE(clickAcross(QStringLiteral("TabStrip"), 0.55));
    ASSERT_TRUE(becomesVisible(QStringLiteral("panelTabMusicSchedule")));
    ASSERT_TRUE(click(QStringLiteral("musicScheduleBackward")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return ask(QStringLiteral("text songTitle")) == title; }, kTimeoutMs));
    ASSERT_TRUE(becomesVisible(QStringLiteral("homeCollapsedTitle")));
    ASSERT_TRUE(click(QStringLiteral("songHeart")));
    EXPECT_TRUE(sentTimes(kSongFeel, 2));
    EXPECT_EQ(count(kLikedSongs), lists);
}

} // namespace
