// The whole program against the stand-in: each run starts the stand-in with the servers in
// one condition and the application offscreen (dummy audio) in a home of its own, and
// follows the start-up through the application's log and the stand-in's request log.
#include "testkit/app_process.h"

#include <QList>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// The first start plays channel 0 of the first region.
using apprun::kLiveSegment;
constexpr auto kLivePlaylist = "[standin media] GET /vav939/_definst_/vav939.stream/playlist.m3u8";
constexpr auto kSafeMode = "safemode view count";
constexpr auto kStepPrefix = "Current State Check : MainCheckSequence.";
constexpr int kTimeoutMs = 30000;

class AppEndToEnd : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (HasFailure()) {
            std::cerr << "--- application output ---\n"
                      << run.app.output().toStdString()
                      << "--- stand-in output ---\n"
                      << run.standin.output().toStdString();
        }
        run.stop();
    }

    // Starts the stand-in with the options, then the application against it.
    void start(const QStringList &standinOptions)
    {
        ASSERT_TRUE(run.startStandin(standinOptions)) << run.standin.output().toStdString();
        run.startApp();
    }

    bool appLogs(const char *text) { return waitForText(run.app, text); }
    bool standinLogs(const char *text) { return waitForText(run.standin, text); }
    bool waitForText(apprun::ObservedProcess &process, const char *text)
    {
        return testing_support::waitUntil([&] { return process.output().contains(text) || !run.app.isRunning(); }, kTimeoutMs)
               && process.output().contains(text);
    }

    // The lines of the application's log with this tag (the console form "LEVEL [time tag] ...").
    QStringList linesOf(const QString &tag)
    {
        const QRegularExpression form(QStringLiteral("^[A-Z]+ +\\[[\\d:.]+ ") + QRegularExpression::escape(tag) + QStringLiteral("\\] (.*)$"),
                                      QRegularExpression::MultilineOption);
        QStringList lines;
        auto it = form.globalMatch(QString::fromUtf8(run.app.output()));
        while (it.hasNext())
            lines.append(it.next().captured(1));
        return lines;
    }

    // The start-up steps logged by the splash screen, in their order.
    QStringList stepsLogged()
    {
        QStringList steps;
        for (const QString &line : linesOf(QStringLiteral("RouteSplashState"))) {
            const qsizetype at = line.indexOf(QLatin1String(kStepPrefix));
            if (at >= 0)
                steps.append(line.mid(at + qstrlen(kStepPrefix)).section(QLatin1Char('\x1b'), 0, 0));
        }
        return steps;
    }

    apprun::AppRun run{QStringLiteral(DOD_APP_BINARY), QStringLiteral(DOD_STANDIN_BINARY)};
};

TEST_F(AppEndToEnd, ReachesTheMainPageThroughEveryStepAndPlaysTheLiveStream)
{
    start({});
    ASSERT_TRUE(appLogs("RouteMain]"));
    const QStringList expected{
        QStringLiteral("appInitialize"),
        QStringLiteral("checkAppInfo"),
        QStringLiteral("checkUserInfo"),
        QStringLiteral("fetchProgramNowInfo"),
        QStringLiteral("fetchAdverIntroAudio"),
        QStringLiteral("fetchAdverTermSubBannere"),
        QStringLiteral("fetchPodcast"),
        QStringLiteral("checkIgnoreBatteryOptimizations"),
        QStringLiteral("checkNotificationPermission"),
        QStringLiteral("alarmReProgram"),
        QStringLiteral("end"),
    };
    EXPECT_EQ(stepsLogged(), expected);
    // The intro advertisement came between the checks and the main page.
    const qint64 end = run.app.output().indexOf("MainCheckSequence.end");
    const qint64 ad = run.app.output().indexOf("RouteAd initState Ad type : AdType.banner");
    EXPECT_GT(ad, end);
    EXPECT_LT(ad, run.app.output().indexOf("RouteMain]"));
    EXPECT_TRUE(standinLogs(kLiveSegment));
    EXPECT_TRUE(run.standin.output().contains(kLivePlaylist));
    EXPECT_FALSE(run.app.output().contains(kSafeMode));
}

TEST_F(AppEndToEnd, ServerStateThreeOpensSafeModeWhichStillPlays)
{
    start({QStringLiteral("--server-state"), QStringLiteral("3")});
    ASSERT_TRUE(appLogs(kSafeMode));
    EXPECT_TRUE(run.app.output().contains("serverState safeMode"));
    EXPECT_EQ(stepsLogged(), (QStringList{QStringLiteral("appInitialize"), QStringLiteral("checkAppInfo")}));
    EXPECT_TRUE(standinLogs(kLiveSegment));
    EXPECT_FALSE(run.app.output().contains("RouteMain]"));
}

TEST_F(AppEndToEnd, UnreachableAppDataServerWithTheInternetUpOpensSafeMode)
{
    start({QStringLiteral("--app-data-down")});
    ASSERT_TRUE(appLogs(kSafeMode));
    EXPECT_EQ(stepsLogged(), (QStringList{QStringLiteral("appInitialize"), QStringLiteral("checkAppInfo")}));
    EXPECT_FALSE(run.app.output().contains("resultFlag==false"));
}

TEST_F(AppEndToEnd, UnreachableAppDataServerAndInternetShowTheNetworkDialog)
{
    start({QStringLiteral("--app-data-down"), QStringLiteral("--probes-down")});
    ASSERT_TRUE(appLogs("resultFlag==false but AppInfoCheck has been completed, Current State: MainCheckSequence.checkAppInfo"));
    EXPECT_TRUE(run.app.output().contains("Internet Connection FAILED"));
    EXPECT_FALSE(run.app.output().contains(kSafeMode));
    EXPECT_FALSE(run.app.output().contains("RouteMain]"));
    EXPECT_FALSE(run.standin.output().contains("_definst_"));
    EXPECT_TRUE(run.app.isRunning());
}

} // namespace
