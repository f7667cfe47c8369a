// The main screen end to end: rozizi_app offscreen against the stand-in, its widgets driven
// by object name through the test driver plug-in, checked in its log and in the stand-in's
// request log.
#include "tests/app/main/app_process.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QUuid>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace {

constexpr int kTimeoutMs = 30000;

class MainScreenEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(run.startStandin()) << run.standin.output().toStdString();
        const QString name = QStringLiteral("dod-e2e-") + QUuid::createUuid().toString(QUuid::Id128);
        ASSERT_TRUE(server.listen(name)) << server.errorString().toStdString();
        QProcessEnvironment driver;
        driver.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(DOD_E2E_PLUGIN_DIR));
        driver.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("dode2edriver:") + server.fullServerName());
        run.startApp(driver);
        ASSERT_TRUE(testing_support::waitUntil(
            [&] {
                if (server.hasPendingConnections())
                    app.reset(server.nextPendingConnection());
                return app || !run.app.isRunning();
            },
            kTimeoutMs))
            << "the driver did not connect";
        ASSERT_TRUE(app);
    }
    void TearDown() override
    {
        if (HasFailure()) {
            std::cerr << "--- application output ---\n" << run.app.output().toStdString()
                      << "--- stand-in output ---\n" << run.standin.output().toStdString();
        }
        run.stop();
    }

    // Sends a driver command and answers its reply.
    QString ask(const QString &command)
    {
        app->write(command.toUtf8() + '\n');
        app->flush();
        const bool replied = testing_support::waitUntil([&] { return app->canReadLine() || !run.app.isRunning(); }, kTimeoutMs);
        return replied && app->canReadLine() ? QString::fromUtf8(app->readLine()).trimmed() : QStringLiteral("no reply");
    }
    // Clicks the widget as soon as nothing lies over it (during the intro everything below
    // the guide is covered).
    bool click(const QString &name)
    {
        QString reply;
        const bool clicked = testing_support::waitUntil(
            [&] {
                reply = ask(QStringLiteral("click ") + name);
                return reply == QLatin1String("ok") || !run.app.isRunning();
            },
            kTimeoutMs);
        if (!clicked || reply != QLatin1String("ok"))
            ADD_FAILURE() << "click " << name.toStdString() << ": " << reply.toStdString();
        return reply == QLatin1String("ok");
    }
    bool becomesVisible(const QString &name)
    {
        return testing_support::waitUntil([&] { return ask(QStringLiteral("visible ") + name) == QLatin1String("yes"); }, kTimeoutMs);
    }
    bool appLogs(const QString &text)
    {
        return testing_support::waitUntil([&] { return run.app.output().contains(text.toUtf8()) || !run.app.isRunning(); }, kTimeoutMs)
            && run.app.output().contains(text.toUtf8());
    }

    apprun::AppRun run{QStringLiteral(DOD_APP_BINARY), QStringLiteral(DOD_STANDIN_BINARY)};
    QLocalServer server;
    std::unique_ptr<QLocalSocket> app;
};

TEST_F(MainScreenEndToEnd, ReachesTheMainScreenReportsItAndSwitchesTabsWithTheLoginRuleOfMy)
{
    ASSERT_TRUE(appLogs(QStringLiteral("main page shown")));

    // The start's screen report: pause 2, screen 1, channel 0 and the programme on air.
    const QRegularExpression report(QStringLiteral("\\[standin statistics\\] GET /50/99/Data_AppAct_Screen\\.asp\\?(\\S*)"));
    QRegularExpressionMatch found;
    ASSERT_TRUE(testing_support::waitUntil(
        [&] {
            found = report.match(QString::fromUtf8(run.standin.output()));
            return found.hasMatch();
        },
        kTimeoutMs));
    const QString query = found.captured(1);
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

} // namespace
