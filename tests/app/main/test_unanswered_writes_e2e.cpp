// A subscription the stand-in makes but answers only after 8 s, past the application's 5 s
// wait: a write without an answer is no refusal. The member's subscriptions are read back and
// hold the change: the schedule's tile says it was set and shows "구독중"; the cancel on the
// programme's home says it was cancelled and shows "구독하기", as the stand-in holds it. No
// failure is told.
#include "tests/app/main/demo_member_app.h"

#include <QRegularExpression>

namespace {

const QString kSubscribe = QStringLiteral("/50/05/SetInfo_Subscribe_Prog.asp");

class UnansweredWritesEndToEnd : public apprun::DemoMemberAppTest
{
protected:
    QStringList standinOptions() const override { return {QStringLiteral("--faults"), kSubscribe + QStringLiteral("=slow")}; }

    // How often the stand-in logged a GET of path on the app-data server.
    int logged(const QString &path)
    {
        const QRegularExpression request(QStringLiteral("\\[standin appData\\] GET ") + QRegularExpression::escape(path) + QStringLiteral("\\?"));
        int count = 0;
        for (auto it = request.globalMatch(QString::fromUtf8(run.standin.output())); it.hasNext(); it.next())
            ++count;
        return count;
    }
    bool shows(const QString &name, const QString &text)
    {
        return testing_support::waitUntil([&] { return ask(QStringLiteral("text ") + name) == text || !run.app.isRunning(); }, kTimeoutMs)
               && ask(QStringLiteral("text ") + name) == text;
    }

    // From the start, past the guide, to the schedule's search showing channel 1's lunch
    // programme alone, which the demo member has not subscribed to.
    void openLunchProgramme()
    {
        ASSERT_TRUE(becomesVisible(QStringLiteral("mainGuide")));
        ASSERT_TRUE(click(QStringLiteral("guideCloseIcon")));
        ASSERT_TRUE(click(QStringLiteral("bottomTab1")));
        ASSERT_TRUE(becomesVisible(QStringLiteral("programListTabs")));
        ASSERT_TRUE(click(QStringLiteral("programSearchButton")));
        ASSERT_TRUE(becomesVisible(QStringLiteral("RouteProgramSearch")));
        ASSERT_EQ(ask(QStringLiteral("type programSearchField 런치")), QStringLiteral("ok"));
        ASSERT_TRUE(shows(QStringLiteral("programName"), QStringLiteral("런치 박스 라디오")));
        ASSERT_TRUE(shows(QStringLiteral("programSubscribe"), QStringLiteral("구독하기+")));
    }
};

TEST_F(UnansweredWritesEndToEnd, ATimedOutSubscriptionShowsWhatTheServerHolds)
{
    openLunchProgramme();
    if (HasFatalFailure())
        return;

    const int reads = logged(QStringLiteral("/50/05/GetInfo_Subscribe_Prog.asp"));
    ASSERT_TRUE(click(QStringLiteral("programSubscribe")));
    ASSERT_TRUE(appLogs(QStringLiteral("api response is timeout.")));
    // The subscriptions are read back and hold it: the tile says so and shows it.
    ASSERT_TRUE(appLogs(QStringLiteral("the write is there: it was made")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("dialogButton")));
    ASSERT_TRUE(click(QStringLiteral("dialogButton")));
    ASSERT_TRUE(shows(QStringLiteral("programSubscribe"), QStringLiteral("구독중")));
    EXPECT_GT(logged(QStringLiteral("/50/05/GetInfo_Subscribe_Prog.asp")), reads);
    EXPECT_EQ(logged(kSubscribe), 1);

    // The programme's home knows it; its cancel without an answer is read back the same way
    // and told as made, never as failed.
    ASSERT_TRUE(click(QStringLiteral("programPicture")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("programHomePage")));
    ASSERT_TRUE(shows(QStringLiteral("homeSubscribe"), QStringLiteral("구독해제")));
    ASSERT_TRUE(click(QStringLiteral("homeSubscribe")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("dialogButton")));
    EXPECT_EQ(ask(QStringLiteral("visible NobuttonDialog")), QStringLiteral("no"));
    ASSERT_TRUE(click(QStringLiteral("dialogButton")));
    EXPECT_TRUE(shows(QStringLiteral("homeSubscribe"), QStringLiteral("구독하기")));
    EXPECT_EQ(logged(kSubscribe), 2);
}

// The same subscription lost: the stand-in neither makes it nor answers. The read-back finds
// it not made (twice, two seconds apart), and the tile stays "구독하기+" without a word, as a
// subscription that was not taken; the press after it sends again.
class DroppedWritesEndToEnd : public UnansweredWritesEndToEnd
{
protected:
    QStringList standinOptions() const override { return {QStringLiteral("--faults"), kSubscribe + QStringLiteral("=lost")}; }
};

TEST_F(DroppedWritesEndToEnd, ADroppedSubscriptionIsReadBackAsNotMade)
{
    openLunchProgramme();
    if (HasFatalFailure())
        return;

    const int reads = logged(QStringLiteral("/50/05/GetInfo_Subscribe_Prog.asp"));
    ASSERT_TRUE(click(QStringLiteral("programSubscribe")));
    ASSERT_TRUE(appLogs(QStringLiteral("the write is not there")));
    EXPECT_TRUE(testing_support::waitUntil([&] { return logged(QStringLiteral("/50/05/GetInfo_Subscribe_Prog.asp")) >= reads + 2; }, kTimeoutMs));
    EXPECT_TRUE(shows(QStringLiteral("programSubscribe"), QStringLiteral("구독하기+")));
    EXPECT_EQ(ask(QStringLiteral("visible dialogButton")), QStringLiteral("no"));
    EXPECT_GE(logged(kSubscribe), 1);
}

} // namespace
