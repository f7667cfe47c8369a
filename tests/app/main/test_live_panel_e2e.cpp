// The live icons end to end, on the stand-in's channel 1 (a poll, a notice and a visible
// radio all day) with real libVLC: a vote in the live poll reaches the stand-in and the
// result view shows; the visible radio plays the studio's video stream until its page is
// closed, and the radio then plays its live stream again.
#include "tests/app/main/driven_app.h"

namespace {

constexpr auto kVote = "[standin appData] GET /50/04/SetInfo_Poll_Click.asp?";
constexpr auto kStudioPlaylist = "GET /studio/_definst_/studio.stream/playlist.m3u8";
constexpr auto kStudioSegment = "GET /studio/_definst_/studio.stream/media_";
constexpr auto kChannel1Poll = "GET /50/01/InfoCache_Poll.asp?ch=1";
constexpr auto kChannel1Live = "GET /vav981/_definst_/vav981.stream/playlist.m3u8";

class LivePanelEndToEnd : public apprun::DrivenAppTest
{
protected:
    bool standinLogsAfter(qsizetype offset, const char *text)
    {
        return testing_support::waitUntil([&] { return run.standin.output().indexOf(text, offset) >= 0 || !run.app.isRunning(); },
                                          kTimeoutMs)
               && run.standin.output().indexOf(text, offset) >= 0;
    }
};

} // namespace

TEST_F(LivePanelEndToEnd, AVoteReachesTheStandinAndTheVideoPlaysUntilItsPageClosesAndTheRadioIsLiveAgain)
{
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteOnair")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("mainGuide")));
    ASSERT_TRUE(click(QStringLiteral("guideCloseIcon")));
    qsizetype mark = run.standin.output().size();
    ASSERT_TRUE(click(QStringLiteral("onairTab1")));
    ASSERT_TRUE(standinLogsAfter(mark, kChannel1Poll));

    // The poll: its icon slides in (the earlier channel's icons slide away first), a choice
    // is sent, the result view shows.
    ASSERT_TRUE(testing_support::waitUntil(
        [&] {
            ask(QStringLiteral("click livePollIcon"));
            return testing_support::waitUntil([&] { return ask(QStringLiteral("visible pollOption2")) == QLatin1String("yes"); }, 2000)
                   || !run.app.isRunning();
        },
        kTimeoutMs));
    ASSERT_TRUE(click(QStringLiteral("pollOption2")));
    mark = run.standin.output().size();
    ASSERT_TRUE(click(QStringLiteral("pollVoteButton")));
    ASSERT_TRUE(standinLogsAfter(mark, kVote));
    const QByteArray vote = run.standin.output().mid(run.standin.output().indexOf(kVote, mark)).split('\n').constFirst();
    EXPECT_TRUE(vote.contains("itemNo=2")) << vote.toStdString();
    EXPECT_TRUE(vote.contains("poll_ID=9102")) << vote.toStdString();
    EXPECT_FALSE(vote.contains("prevChoiceNo")) << vote.toStdString();
    ASSERT_TRUE(becomesVisible(QStringLiteral("tileLivePollResultView")));
    ASSERT_TRUE(click(QStringLiteral("pollCloseButton")));

    // The visible radio: the studio's stream plays and its frames reach the video surface.
    mark = run.standin.output().size();
    ASSERT_TRUE(click(QStringLiteral("liveVisibleRadioIcon")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("visibleRadioPlayer")));
    ASSERT_TRUE(standinLogsAfter(mark, kStudioPlaylist));
    ASSERT_TRUE(standinLogsAfter(mark, kStudioSegment));
    ASSERT_TRUE(appLogs(QStringLiteral("video frames arrive: 320x")));

    // Back (the controls shown first when they have hidden): the radio's live stream again.
    mark = run.standin.output().size();
    ASSERT_TRUE(testing_support::waitUntil(
        [&] {
            if (ask(QStringLiteral("click visibleRadioBack")) == QLatin1String("ok"))
                return true;
            ask(QStringLiteral("click visibleRadioPlayer"));
            return !run.app.isRunning();
        },
        kTimeoutMs));
    EXPECT_TRUE(testing_support::waitUntil([&] { return ask(QStringLiteral("visible visibleRadioPlayer")) == QLatin1String("no"); },
                                           kTimeoutMs));
    EXPECT_TRUE(standinLogsAfter(mark, kChannel1Live));
    EXPECT_TRUE(becomesVisible(QStringLiteral("livePollIcon")));
}
