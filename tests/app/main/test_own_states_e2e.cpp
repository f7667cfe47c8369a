// The listener's own states end to end, the demo member stored: a state changed on one screen
// shows on every other screen of the same item that the listener goes back or over to, without
// a request to learn it again, and a tap there does the opposite of the state now shown, once.
#include "tests/app/main/demo_member_app.h"
#include "tests/support/standin_process.h"
#include "toolkit/others_text.h"

namespace {

const QString kSubscribeProgram = QStringLiteral("/50/05/SetInfo_Subscribe_Prog.asp");
const QString kSubscribedPrograms = QStringLiteral("/50/05/GetInfo_Subscribe_Prog.asp");
const QString kSubscribePodcast = QStringLiteral("/50/05/SetInfo_Subscribe_Podcast.asp");
const QString kSubscribedPodcasts = QStringLiteral("/50/05/GetInfo_Subscribe_Podcast.asp");
const QString kSongFeel = QStringLiteral("/50/02/SetInfo_Song_Feel.asp");
const QString kSongLike = QStringLiteral("/50/02/ModifyInfo_Song_Like.asp");
const QString kLikedSongs = QStringLiteral("/50/02/GetInfo_MySong_List.asp");
const QString kEpisodeFeel = QStringLiteral("/50/03/SetInfo_Podcast_Item_Feel.asp");
const QString kEpisodeLike = QStringLiteral("/50/03/ModifyInfo_Podcast_Item_Like.asp");
const QString kLikedEpisodes = QStringLiteral("/50/03/GetInfo_Podcast_LikeList.asp");
const QString kAttend = QStringLiteral("/50/05/SetInfo_Attend.asp");
const QString kPollVote = QStringLiteral("/50/04/SetInfo_Poll_Click.asp");
const QString kHideUser = QStringLiteral("/50/08/SetInfo_HideUser.asp");
const QString kUnhideUser = QStringLiteral("/50/08/DelInfo_HideUser.asp");
const QString kHiddenUsers = QStringLiteral("/50/08/GetInfo_HideUser.asp");
// The short newest episode of "아침 뉴스 브리핑", which plays to its end in a moment.
const QString kShortEpisode = QStringLiteral("26회 짧은 속보");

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
    bool scrollTo(const QString &name)
    {
        return testing_support::waitUntil([&] { return ask(QStringLiteral("scrollto ") + name) == QLatin1String("ok"); }, kTimeoutMs);
    }
    bool propertyBecomes(const QString &name, const char *key, const QString &value)
    {
        const QString command = QStringLiteral("property ") + name + QLatin1Char(' ') + QLatin1String(key);
        return testing_support::waitUntil([&] { return ask(command) == value || !run.app.isRunning(); }, kTimeoutMs) && ask(command) == value;
    }
    // The podcast page's "시사" programmes in full, "아침 뉴스 브리핑" first.
    void openNewsPodcasts()
    {
        ASSERT_TRUE(closeGuide());
        ASSERT_TRUE(click(QStringLiteral("onairTab3")));
        ASSERT_TRUE(becomesVisible(QStringLiteral("RouteOnairPodcast")));
        ASSERT_TRUE(scrollTo(QStringLiteral("seeAllCategory1")));
        ASSERT_TRUE(click(QStringLiteral("seeAllCategory1")));
        ASSERT_TRUE(becomesVisible(QStringLiteral("RoutePodcastProgramList")));
        ASSERT_TRUE(textBecomes(QStringLiteral("programName"), QStringLiteral("아침 뉴스 브리핑")));
    }
    // The live poll of channel 1 opened from its icon, which slides in after the on-air data.
    bool openLivePoll(const QString &shown)
    {
        return testing_support::waitUntil(
            [&] {
                ask(QStringLiteral("click livePollIcon"));
                return testing_support::waitUntil([&] { return ask(QStringLiteral("visible ") + shown) == QLatin1String("yes"); }, 2000)
                       || !run.app.isRunning();
            },
            kTimeoutMs);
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
    ASSERT_NO_FATAL_FAILURE(openNewsPodcasts());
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

// An episode liked in the podcast player counts on its row in the episode list and is among
// the my page's liked episodes, from the list fetched at sign-in; taken back in the player,
// it leaves the likes page shown under it, with one request.
TEST_F(OwnStatesEndToEnd, AnEpisodeLikedInThePlayerIsLikedOnItsRowAndTheMyPage)
{
    ASSERT_NO_FATAL_FAILURE(openNewsPodcasts());
    ASSERT_TRUE(click(QStringLiteral("programName")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("RoutePodcastEpisodeList")));
    ASSERT_TRUE(textBecomes(QStringLiteral("podcastItemTitle"), kShortEpisode));
    ASSERT_TRUE(scrollTo(QStringLiteral("podcastItemPlay")));
    const int likes = ask(QStringLiteral("text podcastItemLikes")).toInt();
    const qsizetype lists = count(kLikedEpisodes);

    ASSERT_TRUE(click(QStringLiteral("podcastItemPlay")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("podcastDetailLike")));
    ASSERT_TRUE(click(QStringLiteral("podcastDetailLike")));
    ASSERT_TRUE(sentTimes(kEpisodeFeel, 1));
    const QString itemID = sent(kEpisodeFeel).first().queryItemValue(QStringLiteral("itemID"));
    ASSERT_EQ(ask(QStringLiteral("drag ControlSlidingUpPanel 0.5,0.02 0.5,1.5")), QStringLiteral("ok"));
    EXPECT_TRUE(textBecomes(QStringLiteral("podcastItemLikes"), QString::number(likes + 1)));

    // "MY", its likes, the podcast tab: the episode first, from the list the app holds.
    ASSERT_TRUE(click(QStringLiteral("episodeListBack")));
    ASSERT_TRUE(becomesHidden(QStringLiteral("RoutePodcastEpisodeList")));
    ASSERT_TRUE(click(QStringLiteral("appBarBack")));
    ASSERT_TRUE(click(QStringLiteral("bottomTab3")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteMy")));
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return ask(QStringLiteral("scrollto myLikeEntry")) == QLatin1String("ok") && ask(QStringLiteral("click myLikeEntry")) == QLatin1String("ok"); },
        kTimeoutMs));
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteMyLike")));
    ASSERT_TRUE(clickAcross(QStringLiteral("TabStrip"), 0.75)); // "팟캐스트"
    EXPECT_TRUE(textBecomes(QStringLiteral("podcastItemTitle"), kShortEpisode));
    EXPECT_EQ(count(kLikedEpisodes), lists);

    // The player again: its heart is red, and its tap takes the like back, once; the likes
    // page under it follows.
    ASSERT_EQ(ask(QStringLiteral("drag ControlSlidingUpPanel 0.5,0.5 0.5,-6")), QStringLiteral("ok"));
    ASSERT_TRUE(becomesVisible(QStringLiteral("podcastDetailLike")));
    ASSERT_TRUE(click(QStringLiteral("podcastDetailLike")));
    ASSERT_TRUE(sentTimes(kEpisodeLike, 1));
    EXPECT_EQ(sent(kEpisodeLike).first().queryItemValue(QStringLiteral("itemID")), itemID);
    EXPECT_EQ(sent(kEpisodeLike).first().queryItemValue(QStringLiteral("feelType")), QStringLiteral("2"));
    ASSERT_EQ(ask(QStringLiteral("drag ControlSlidingUpPanel 0.5,0.02 0.5,1.5")), QStringLiteral("ok"));
    EXPECT_TRUE(testing_support::waitUntil([&] { return ask(QStringLiteral("text podcastItemTitle")) != kShortEpisode; }, kTimeoutMs));
    EXPECT_EQ(count(kEpisodeFeel), 1);
    EXPECT_EQ(count(kLikedEpisodes), lists);
}

// Today's attendance taken on a programme's home shows on the next home of the programme:
// its ranking's button is grey without a second attendance sent; its tap asks once and is
// told the attendance was taken already.
TEST_F(OwnStatesEndToEnd, TodaysAttendanceTakenOnAHomeShowsOnTheProgrammesNextHome)
{
    ASSERT_NO_FATAL_FAILURE(openChannelOneHome());
    ASSERT_TRUE(click(QStringLiteral("homeAttend")));
    ASSERT_TRUE(sentTimes(kAttend, 1));
    ASSERT_TRUE(becomesVisible(QStringLiteral("dialogFirstButton")));
    // "출석랭킹 보기" double clicked: the ranking's attendance, now under the pointer, takes
    // no second click.
    ASSERT_EQ(ask(QStringLiteral("dclick dialogFirstButton 60")), QStringLiteral("ok"));
    ASSERT_TRUE(becomesVisible(QStringLiteral("panelAttendanceRank")));
    EXPECT_TRUE(propertyBecomes(QStringLiteral("attendanceRankAttend"), "grey", QStringLiteral("true")));
    EXPECT_EQ(count(kAttend), 1);

    ASSERT_TRUE(click(QStringLiteral("homeBack")));
    ASSERT_TRUE(becomesHidden(QStringLiteral("programHomePage")));
    ASSERT_TRUE(click(QStringLiteral("onairChannelPage1")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("programHomePage")));
    ASSERT_TRUE(clickAcross(QStringLiteral("TabStrip"), 1.0)); // "출석랭킹", the last tab
    ASSERT_TRUE(becomesVisible(QStringLiteral("panelAttendanceRank")));
    EXPECT_TRUE(propertyBecomes(QStringLiteral("attendanceRankAttend"), "grey", QStringLiteral("true")));
    EXPECT_EQ(count(kAttend), 1);

    ASSERT_TRUE(click(QStringLiteral("attendanceRankAttend")));
    ASSERT_TRUE(sentTimes(kAttend, 2));
    EXPECT_TRUE(becomesVisible(QStringLiteral("이미 출석체크를 완료했습니다.")));
    EXPECT_EQ(count(kAttend), 2);
}

// A vote in the live poll shows when the poll is opened again (its result, nothing sent); a
// vote again there for another option sends one vote naming the earlier one.
TEST_F(OwnStatesEndToEnd, AVoteInTheLivePollShowsWhenThePollIsOpenedAgain)
{
    ASSERT_NO_FATAL_FAILURE(openChannelOne());
    ASSERT_TRUE(openLivePoll(QStringLiteral("pollOption2")));
    ASSERT_TRUE(click(QStringLiteral("pollOption2")));
    ASSERT_TRUE(click(QStringLiteral("pollVoteButton")));
    ASSERT_TRUE(sentTimes(kPollVote, 1));
    ASSERT_TRUE(becomesVisible(QStringLiteral("tileLivePollResultView")));
    ASSERT_TRUE(click(QStringLiteral("pollCloseButton")));
    ASSERT_TRUE(becomesHidden(QStringLiteral("livePollDialog")));

    ASSERT_TRUE(openLivePoll(QStringLiteral("tileLivePollResultView")));
    EXPECT_EQ(ask(QStringLiteral("visible pollVoteButton")), QStringLiteral("no"));
    EXPECT_EQ(count(kPollVote), 1);
    ASSERT_TRUE(click(QStringLiteral("pollRevoteButton")));
    ASSERT_TRUE(click(QStringLiteral("pollOption1")));
    ASSERT_TRUE(click(QStringLiteral("pollVoteButton")));
    ASSERT_TRUE(sentTimes(kPollVote, 2));
    const QUrlQuery again = sent(kPollVote).last();
    EXPECT_EQ(again.queryItemValue(QStringLiteral("itemNo")), QStringLiteral("1"));
    EXPECT_EQ(again.queryItemValue(QStringLiteral("prevChoiceNo")), QStringLiteral("2"));
    EXPECT_TRUE(becomesVisible(QStringLiteral("tileLivePollResultView")));
    EXPECT_EQ(count(kPollVote), 2);
}

// A listener ("아침햇살", 2003) hidden by a report on the event page shows hidden on every
// other screen of their texts and replies (the programme home's to-DJ board and a photo's
// replies, the page of hidden users, which reads its list anew); shown again there, every
// screen shows their texts again, and a tap on their reply reports it instead of asking to
// unblock. Nothing but the page of hidden users asks for the hidden list.
TEST_F(OwnStatesEndToEnd, AListenerHiddenOnTheEventPageIsHiddenEverywhereUntilShownAgain)
{
    // Their texts as the rows show them, each an isolated run.
    const QString boardText = toolkit::others_text::isolated(QStringLiteral("출근길 인사"));
    const QString photoReply = toolkit::others_text::isolated(QStringLiteral("사진 예뻐요"));
    const QString eventReply = toolkit::others_text::isolated(QStringLiteral("매일 듣고 있어요"));
    const QString hiddenReply = QStringLiteral("차단된 사용자의 댓글입니다.");
    const auto openEvent = [&] {
        ASSERT_TRUE(click(QStringLiteral("bottomTab0")));
        ASSERT_TRUE(click(QStringLiteral("tileEvent")));
        ASSERT_TRUE(becomesVisible(QStringLiteral("RouteEventDetail")));
    };
    // Their reply tapped, once the replies have come in and it is scrolled into view.
    const auto tapEventReply = [&] {
        return testing_support::waitUntil(
            [&] {
                return ask(QStringLiteral("scrollto ") + eventReply) == QLatin1String("ok")
                       && ask(QStringLiteral("click ") + eventReply) == QLatin1String("ok");
            },
            kTimeoutMs);
    };
    // The home's to-DJ board, then the replies of its first photo.
    const auto openBoardThenPhoto = [&](bool hidden) {
        ASSERT_TRUE(click(QStringLiteral("bottomTab2")));
        ASSERT_TRUE(click(QStringLiteral("onairTab1")));
        ASSERT_TRUE(click(QStringLiteral("onairChannelPage1")));
        ASSERT_TRUE(becomesVisible(QStringLiteral("programHomePage")));
        ASSERT_TRUE(clickAcross(QStringLiteral("TabStrip"), 0.35)); // "To DJ"
        ASSERT_TRUE(becomesVisible(QStringLiteral("toDjRow")));
        EXPECT_TRUE(hidden ? becomesHidden(boardText) : becomesVisible(boardText));
        ASSERT_TRUE(clickAcross(QStringLiteral("TabStrip"), 0.1)); // "From DJ"
        ASSERT_TRUE(click(QStringLiteral("fromDjPhoto")));
        EXPECT_TRUE(becomesVisible(hidden ? hiddenReply : photoReply));
        EXPECT_EQ(ask(QStringLiteral("visible ") + (hidden ? photoReply : hiddenReply)), QStringLiteral("no"));
    };

    // Hidden by a report of their reply on the event page.
    ASSERT_NO_FATAL_FAILURE(openChannelOne());
    ASSERT_NO_FATAL_FAILURE(openEvent());
    ASSERT_TRUE(tapEventReply());
    ASSERT_TRUE(click(QStringLiteral("보내기")));
    ASSERT_TRUE(sentTimes(kHideUser, 1));
    EXPECT_EQ(sent(kHideUser).first().queryItemValue(QStringLiteral("hideUserNo")), QStringLiteral("2003"));
    ASSERT_TRUE(closeMessage());
    EXPECT_TRUE(becomesHidden(eventReply));

    ASSERT_NO_FATAL_FAILURE(openBoardThenPhoto(true));
    EXPECT_EQ(count(kHiddenUsers), 0);

    // The page of hidden users reads its list and shows them; shown again from there.
    ASSERT_TRUE(click(QStringLiteral("bottomTab4")));
    ASSERT_TRUE(click(QStringLiteral("allMenuBlockedUsers")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("blockedUser2003")));
    EXPECT_EQ(count(kHiddenUsers), 1);
    ASSERT_TRUE(scrollTo(QStringLiteral("blockedUser2003")));
    const QStringList size = ask(QStringLiteral("size blockedUser2003")).split(QLatin1Char(' '));
    ASSERT_EQ(size.size(), 2);
    // The page may still be sliding in: the row takes the click once its right end is shown.
    const QString unblock = QStringLiteral("clickat blockedUser2003 %1 %2").arg(size.at(0).toInt() - 40).arg(size.at(1).toInt() / 2);
    ASSERT_TRUE(testing_support::waitUntil([&] { return ask(unblock) == QLatin1String("ok"); }, kTimeoutMs));
    ASSERT_TRUE(click(QStringLiteral("dialogFirstButton")));
    ASSERT_TRUE(sentTimes(kUnhideUser, 1));
    EXPECT_EQ(sent(kUnhideUser).first().queryItemValue(QStringLiteral("hideUserNo")), QStringLiteral("2003"));
    EXPECT_TRUE(becomesHidden(QStringLiteral("blockedUser2003")));

    // Every screen shows them again; their reply's tap now reports it.
    ASSERT_NO_FATAL_FAILURE(openBoardThenPhoto(false));
    ASSERT_NO_FATAL_FAILURE(openEvent());
    ASSERT_TRUE(tapEventReply());
    EXPECT_TRUE(becomesVisible(QStringLiteral("보내기")));
    EXPECT_EQ(ask(QStringLiteral("visible 차단을 해제하시겠습니까?")), QStringLiteral("no"));
    EXPECT_EQ(count(kHideUser), 1);
    EXPECT_EQ(count(kUnhideUser), 1);
    EXPECT_EQ(count(kHiddenUsers), 1);
}

} // namespace
