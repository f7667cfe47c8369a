// The programme home end to end, the demo member stored: the on-air title opens the home
// with the floating panel docked; the mouse moving into the tabs collapses the header and
// onto the collapsed title expands it; subscribing is stored by the stand-in; the attendance
// check offers the ranking tab; the back button closes the home and the panel floats again.
// The to-DJ board's write button opens the writing sheet.
#include "tests/app/main/demo_member_app.h"

namespace {

class ProgramHomeEndToEnd : public apprun::DemoMemberAppTest
{
protected:
    bool standinLogs(const char *text)
    {
        return testing_support::waitUntil([&] { return run.standin.output().contains(text) || !run.app.isRunning(); }, kTimeoutMs)
               && run.standin.output().contains(text);
    }
};

TEST_F(ProgramHomeEndToEnd, TheOnairTitleOpensTheHomeAndItsButtonsReachTheStandin)
{
    ASSERT_NO_FATAL_FAILURE(openChannelOneHome());
    EXPECT_TRUE(standinLogs("GET /50/01/GetInfo_Program_Item.asp?progID="));
    EXPECT_TRUE(becomesHidden(QStringLiteral("adverStrip"))); // docked

    // The mouse into the tabs' content collapses the header; onto the collapsed title
    // expands it again.
    ASSERT_EQ(ask(QStringLiteral("hover programHomeBody")), QStringLiteral("ok"));
    ASSERT_TRUE(becomesVisible(QStringLiteral("homeCollapsedTitle")));
    // The collapsed look shows before the collapse has ended; once it has ended, a hover
    // expands the header again.
    ASSERT_TRUE(hoverUntil(QStringLiteral("homeCollapsedTitle"), QStringLiteral("homeSubscribe")));

    ASSERT_TRUE(click(QStringLiteral("homeSubscribe")));
    ASSERT_TRUE(standinLogs("/50/05/SetInfo_Subscribe_Prog.asp"));
    ASSERT_TRUE(becomesVisible(QStringLiteral("dialogButton")));
    ASSERT_TRUE(click(QStringLiteral("dialogButton")));
    const QByteArray log = run.standin.output();
    const qsizetype asked = log.indexOf("/50/05/SetInfo_Subscribe_Prog.asp");
    EXPECT_TRUE(log.mid(asked, log.indexOf('\n', asked) - asked).contains("subscribe=1"));

    ASSERT_TRUE(click(QStringLiteral("homeAttend")));
    ASSERT_TRUE(standinLogs("/50/05/SetInfo_Attend.asp"));
    ASSERT_TRUE(becomesVisible(QStringLiteral("dialogFirstButton")));
    ASSERT_TRUE(click(QStringLiteral("dialogFirstButton")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("panelAttendanceRank")));

    ASSERT_TRUE(click(QStringLiteral("homeBack")));
    ASSERT_TRUE(becomesHidden(QStringLiteral("programHomePage")));
    EXPECT_TRUE(becomesVisible(QStringLiteral("adverStrip"))); // floating again
}

// The board's own write button lies clear of the player bar over the board's bottom.
TEST_F(ProgramHomeEndToEnd, TheBoardsWriteButtonOpensTheWritingSheet)
{
    ASSERT_NO_FATAL_FAILURE(openChannelOneHome());
    // "게시판" is the second of three to five tabs sharing the strip.
    ASSERT_TRUE(clickAcross(QStringLiteral("TabStrip"), 0.37));
    ASSERT_TRUE(becomesVisible(QStringLiteral("toDjWriteButton")));
    ASSERT_TRUE(click(QStringLiteral("toDjWriteButton")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("ToDJWriteDialog")));
    ASSERT_TRUE(click(QStringLiteral("sheetClose")));
    EXPECT_TRUE(becomesHidden(QStringLiteral("ToDJWriteDialog")));
}

// A listener's double click on the on-air title, the second click 100 ms after the first:
// one programme home, and one back returns to the on-air page with the panel floating.
TEST_F(ProgramHomeEndToEnd, ADoubleClickOnTheOnairTitleOpensOneHomeAndOneBackReturns)
{
    ASSERT_NO_FATAL_FAILURE(openChannelOne());
    ASSERT_TRUE(becomesVisible(QStringLiteral("onairTitlePicture")));
    ASSERT_EQ(ask(QStringLiteral("dclick onairTitlePicture 100")), QStringLiteral("ok"));
    ASSERT_TRUE(becomesVisible(QStringLiteral("programHomePage")));
    ASSERT_TRUE(standinLogs("GET /50/01/GetInfo_Program_Item.asp?progID="));
    // A second home would follow the first within moments: none does.
    EXPECT_FALSE(testing_support::waitUntil([&] { return ask(QStringLiteral("count programHomePage")) != QStringLiteral("1"); }, 1500))
        << ask(QStringLiteral("count programHomePage")).toStdString();

    ASSERT_TRUE(click(QStringLiteral("homeBack")));
    ASSERT_TRUE(becomesHidden(QStringLiteral("programHomePage")));
    EXPECT_TRUE(becomesVisible(QStringLiteral("onairTitlePicture")));
    EXPECT_TRUE(becomesVisible(QStringLiteral("adverStrip"))); // floating again
}

} // namespace
