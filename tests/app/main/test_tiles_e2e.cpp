// The programme home's song list and attendance ranking and the events end to end, the demo
// member stored: the home of the programme on air on channel 1 shows yesterday's songs and a
// like reaches the stand-in and the heart; the ranking reports its banner and grows by the
// listener's attendance; an event's page counts its view and takes and deletes a reply.
#include "tests/app/main/demo_member_app.h"
#include "toolkit/others_text.h"

#include <QTimeZone>

namespace {

class TilesEndToEnd : public apprun::DemoMemberAppTest
{
protected:
    // The stand-in's log line of a request holding every part.
    bool standinLogs(const QStringList &parts)
    {
        const auto found = [&] {
            for (const QByteArray &line : run.standin.output().split('\n')) {
                const QString text = QString::fromUtf8(line);
                if (std::all_of(parts.begin(), parts.end(), [&](const QString &part) { return text.contains(part); }))
                    return true;
            }
            return false;
        };
        return testing_support::waitUntil([&] { return found() || !run.app.isRunning(); }, kTimeoutMs) && found();
    }
    // A click on the programme home's tab strip at a share of its width (its tabs share it
    // evenly: the third of four or five at 0.55, the last at the right end).
    bool clickTabs(double share) { return clickAcross(QStringLiteral("TabStrip"), share); }
    int shownNumber(const QString &name)
    {
        return ask(QStringLiteral("text ") + name).remove(QStringLiteral("회")).toInt();
    }
};

TEST_F(TilesEndToEnd, SongsRankingAndAnEventsReplies)
{
    ASSERT_NO_FATAL_FAILURE(openChannelOneHome());

    // Yesterday's songs; a like of the first one.
    ASSERT_TRUE(clickTabs(0.55)); // "선곡표"
    ASSERT_TRUE(becomesVisible(QStringLiteral("panelTabMusicSchedule")));
    ASSERT_TRUE(click(QStringLiteral("musicScheduleBackward")));
    const QString yesterday = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(9 * 3600)).addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    ASSERT_TRUE(standinLogs({QStringLiteral("/50/02/GetInfo_Song_List.asp"), QStringLiteral("fetchDate=") + yesterday}));
    ASSERT_TRUE(becomesVisible(QStringLiteral("songHeart")));
    const int likes = shownNumber(QStringLiteral("songLikeCount"));
    // The header folded by the tab change: the live panel's icons float over the right of the
    // page's upper half, where the home leaves them room.
    ASSERT_TRUE(becomesVisible(QStringLiteral("homeCollapsedTitle")));
    ASSERT_TRUE(click(QStringLiteral("songHeart")));
    ASSERT_TRUE(standinLogs({QStringLiteral("/50/02/SetInfo_Song_Feel.asp"), QStringLiteral("userNo=10001"), QStringLiteral("songProgPKDate=") + yesterday,
                             QStringLiteral("feelType=0"), QStringLiteral("protoVer=2")}));
    EXPECT_TRUE(testing_support::waitUntil([&] { return shownNumber(QStringLiteral("songLikeCount")) == likes + 1; }, kTimeoutMs));

    // The ranking: its banner's view, then an attendance counted in the own row.
    ASSERT_TRUE(clickTabs(1.0)); // "출석랭킹"
    ASSERT_TRUE(becomesVisible(QStringLiteral("panelAttendanceRank")));
    ASSERT_TRUE(standinLogs({QStringLiteral("/Reg_AdverAction.asp"), QStringLiteral("adverID=901"), QStringLiteral("action=0")}));
    ASSERT_TRUE(becomesVisible(QStringLiteral("attendanceRankAttend")));
    const int before = ask(QStringLiteral("visible myRankCount")) == QLatin1String("yes") ? shownNumber(QStringLiteral("myRankCount")) : 0;
    ASSERT_TRUE(click(QStringLiteral("attendanceRankAttend")));
    ASSERT_TRUE(standinLogs({QStringLiteral("/50/05/SetInfo_Attend.asp")}));
    ASSERT_TRUE(becomesVisible(QStringLiteral("dialogSecondButton")));
    ASSERT_TRUE(click(QStringLiteral("dialogSecondButton")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("myRankCount")));
    EXPECT_TRUE(testing_support::waitUntil([&] { return shownNumber(QStringLiteral("myRankCount")) == before + 1; }, kTimeoutMs));

    // An event: its view counted, a reply written (shown first) and deleted.
    ASSERT_TRUE(click(QStringLiteral("homeBack")));
    ASSERT_TRUE(becomesHidden(QStringLiteral("programHomePage")));
    ASSERT_TRUE(click(QStringLiteral("bottomTab0")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("tileEvent")));
    ASSERT_TRUE(click(QStringLiteral("tileEvent")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteEventDetail")));
    ASSERT_TRUE(standinLogs({QStringLiteral("/50/99/Data_ViewCount_Event.asp"), QStringLiteral("itemID=31")}));
    const QString reply = QStringLiteral("끝까지응원합니다");
    // The field takes the keyboard once the page has come in.
    ASSERT_TRUE(testing_support::waitUntil([&] { return ask(QStringLiteral("type eventReplyInput ") + reply) == QLatin1String("ok"); }, kTimeoutMs));
    ASSERT_TRUE(click(QStringLiteral("eventReplySend")));
    ASSERT_TRUE(standinLogs({QStringLiteral("/50/09/Write_VAVEvent_Reply.asp")}));
    // Its row shows it as an isolated run.
    ASSERT_TRUE(becomesVisible(toolkit::others_text::isolated(reply)));
    ASSERT_TRUE(click(QStringLiteral("replyDelete")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("댓글을 삭제할까요?")));
    ASSERT_TRUE(click(QStringLiteral("dialogFirstButton")));
    ASSERT_TRUE(standinLogs({QStringLiteral("/50/09/Del_VAVEvent_Reply.asp")}));
    EXPECT_TRUE(becomesHidden(toolkit::others_text::isolated(reply)));
}

} // namespace
