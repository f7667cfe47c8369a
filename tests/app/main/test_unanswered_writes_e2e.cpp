// A subscription the stand-in makes but answers only after 8 s, past the application's 5 s
// wait: a write without an answer is no refusal. The schedule's tile says nothing, reads the
// member's subscriptions again and shows "구독중"; the cancel on the programme's home tells its
// failure, then shows "구독하기", as the stand-in holds it.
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
};

TEST_F(UnansweredWritesEndToEnd, ATimedOutSubscriptionShowsWhatTheServerHolds)
{
    ASSERT_TRUE(becomesVisible(QStringLiteral("mainGuide")));
    ASSERT_TRUE(click(QStringLiteral("guideCloseIcon")));
    ASSERT_TRUE(click(QStringLiteral("bottomTab1")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("programListTabs")));
    // Channel 1's lunch programme alone, which the demo member has not subscribed to.
    ASSERT_TRUE(click(QStringLiteral("programSearchButton")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteProgramSearch")));
    ASSERT_EQ(ask(QStringLiteral("type programSearchField 런치")), QStringLiteral("ok"));
    ASSERT_TRUE(shows(QStringLiteral("programName"), QStringLiteral("런치 박스 라디오")));
    ASSERT_TRUE(shows(QStringLiteral("programSubscribe"), QStringLiteral("구독하기+")));

    const int reads = logged(QStringLiteral("/50/05/GetInfo_Subscribe_Prog.asp"));
    ASSERT_TRUE(click(QStringLiteral("programSubscribe")));
    ASSERT_TRUE(appLogs(QStringLiteral("api response is timeout.")));
    // The subscriptions are read again, and the tile shows what they hold; no success is told.
    ASSERT_TRUE(shows(QStringLiteral("programSubscribe"), QStringLiteral("구독중")));
    EXPECT_GT(logged(QStringLiteral("/50/05/GetInfo_Subscribe_Prog.asp")), reads);
    EXPECT_EQ(logged(kSubscribe), 1);
    EXPECT_EQ(ask(QStringLiteral("visible dialogButton")), QStringLiteral("no"));

    // The programme's home knows it; its cancel without an answer tells the failure first,
    // then shows the cancel the stand-in made.
    ASSERT_TRUE(click(QStringLiteral("programPicture")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("programHomePage")));
    ASSERT_TRUE(shows(QStringLiteral("homeSubscribe"), QStringLiteral("구독해제")));
    ASSERT_TRUE(click(QStringLiteral("homeSubscribe")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("NobuttonDialog")));
    EXPECT_EQ(ask(QStringLiteral("text homeSubscribe")), QStringLiteral("구독해제"));
    EXPECT_TRUE(shows(QStringLiteral("homeSubscribe"), QStringLiteral("구독하기")));
    EXPECT_EQ(logged(kSubscribe), 2);
}

} // namespace
