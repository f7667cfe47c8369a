// The main screen end to end: rozizi_app offscreen against the stand-in, its widgets driven
// by object name through the test driver plug-in, checked in its log and in the stand-in's
// request log.
#include "tests/app/main/driven_app.h"

#include <QRegularExpression>

namespace {

using MainScreenEndToEnd = apprun::DrivenAppTest;

TEST_F(MainScreenEndToEnd, ReachesTheMainScreenReportsItAndSwitchesTabsWithTheLoginRuleOfMy)
{
    ASSERT_TRUE(appLogs(QStringLiteral("main page shown")));

    // The start's screen report: pause 2, screen 1, channel 0 and the programme on air.
    const QString query = standinQuery(QStringLiteral("statistics"), QStringLiteral("/50/99/Data_AppAct_Screen.asp"));
    ASSERT_FALSE(query.isEmpty());
    for (const char *part : {"screen=1", "pause=2", "ch=0", "devType=3"})
        EXPECT_TRUE(query.split(QLatin1Char('&')).contains(QLatin1String(part))) << query.toStdString();
    const QRegularExpressionMatch pid = QRegularExpression(QStringLiteral("(?:^|&)pid=(\\d+)")).match(query);
    ASSERT_TRUE(pid.hasMatch()) << query.toStdString();
    EXPECT_GT(pid.captured(1).toInt(), 0);

    // A first start shows the guide; its close icon hides it (also during the intro).
    ASSERT_TRUE(becomesVisible(QStringLiteral("mainGuide")));
    ASSERT_TRUE(click(QStringLiteral("guideCloseIcon")));

    const struct
    {
        int tab;
        const char *page;
    } tabs[] = {{0, "RouteEvent"}, {1, "RouteProgramList"}, {4, "RouteAllMenu"}, {2, "RouteOnair"}};
    for (const auto &t : tabs) {
        SCOPED_TRACE(t.page);
        ASSERT_TRUE(click(QStringLiteral("bottomTab%1").arg(t.tab)));
        EXPECT_TRUE(becomesVisible(QString::fromLatin1(t.page)));
        EXPECT_TRUE(appLogs(QStringLiteral("check route main _switchRoute %1").arg(t.tab)));
    }

    // "MY" while signed out asks to log in and leaves the page as it was.
    ASSERT_TRUE(click(QStringLiteral("bottomTab3")));
    EXPECT_TRUE(becomesVisible(QStringLiteral("TwobuttonDialog")));
    EXPECT_EQ(ask(QStringLiteral("visible RouteMy")), QStringLiteral("no"));
    EXPECT_EQ(ask(QStringLiteral("visible RouteOnair")), QStringLiteral("yes"));
    EXPECT_FALSE(run.app.output().contains("check route main _switchRoute 3"));
    EXPECT_TRUE(run.app.isRunning());
}

TEST_F(MainScreenEndToEnd, TabFromTheWindowSystemOpensTheKeyboardMenuOnTheOnAirTabAndEscapeClosesIt)
{
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteOnair")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("mainGuide")));
    ASSERT_TRUE(click(QStringLiteral("guideCloseIcon")));
    // Keys go to the guide while it is still leaving.
    ASSERT_TRUE(testing_support::waitUntil([&] { return ask(QStringLiteral("visible mainGuide")) == QLatin1String("no"); }, kTimeoutMs));
    ASSERT_EQ(ask(QStringLiteral("hover RouteOnair")), QStringLiteral("ok"));
    const qint64 tabbedAt = apprun::nowMs();
    ASSERT_EQ(ask(QStringLiteral("key Tab")), QStringLiteral("ok"));
    ASSERT_TRUE(becomesVisible(QStringLiteral("ShortcutScreen")));
    // At once, as a listener's quick keys come: the window system may build the next key in
    // the same millisecond. The menu leaves by the Escape, well before it would hide by itself
    // 5 s after the Tab.
    ASSERT_EQ(ask(QStringLiteral("key Escape")), QStringLiteral("ok"));
    EXPECT_TRUE(testing_support::waitUntil([&] { return ask(QStringLiteral("visible ShortcutScreen")) == QLatin1String("no"); },
                                           kTimeoutMs));
    EXPECT_LT(apprun::nowMs() - tabbedAt, 4000);
}

} // namespace
