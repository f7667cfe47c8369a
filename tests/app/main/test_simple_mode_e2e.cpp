// Simple mode end to end: rozizi_app offscreen against the stand-in, entered from the
// all-menu, its channel tabs used and left with its own button.
#include "tests/app/main/driven_app.h"

namespace {

using SimpleModeEndToEnd = apprun::DrivenAppTest;

TEST_F(SimpleModeEndToEnd, TheAllMenuEntersItItsTabsChangeTheChannelAndItsButtonLeavesIt)
{
    ASSERT_TRUE(appLogs(QStringLiteral("main page shown")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("mainGuide")));
    ASSERT_TRUE(click(QStringLiteral("guideCloseIcon")));

    ASSERT_TRUE(click(QStringLiteral("bottomTab4")));
    ASSERT_TRUE(click(QStringLiteral("allMenuSimpleMode")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("PanelSimpleMode")));
    EXPECT_TRUE(appLogs(QStringLiteral("simplemode view count")));
    // Its screen report: screen 19, from 0 (the all-menu has sent its own, screen 12).
    const QRegularExpression report(QStringLiteral("Data_AppAct_ScreenAccess\\.asp\\?\\S*&screen=19&from=0&"));
    EXPECT_TRUE(testing_support::waitUntil([&] { return report.match(QString::fromUtf8(run.standin.output())).hasMatch(); },
                                           kTimeoutMs));

    // A tab chooses the channel the station service plays.
    ASSERT_TRUE(click(QStringLiteral("simpleTab1")));
    EXPECT_TRUE(appLogs(QStringLiteral("check simple controller_ tab : 1")));
    EXPECT_TRUE(appLogs(QStringLiteral("onIndexChangedByTab 1 -> 1")));

    ASSERT_TRUE(click(QStringLiteral("simpleExitButton")));
    EXPECT_TRUE(testing_support::waitUntil([&] { return ask(QStringLiteral("visible PanelSimpleMode")) == QLatin1String("no"); },
                                           kTimeoutMs));
    EXPECT_TRUE(becomesVisible(QStringLiteral("RouteOnair")));
    EXPECT_TRUE(run.app.isRunning());
}

} // namespace
