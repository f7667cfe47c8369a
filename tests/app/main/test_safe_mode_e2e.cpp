// Safe mode through the window, with channel 1 stored from an earlier run: the page shows and
// marks the channel that plays, and every other tab changes the channel.
#include "platform/app_control.h"
#include "tests/app/main/driven_app.h"

#include <QDir>
#include <QFile>

#include <sys/types.h>

#include <csignal>

namespace {

constexpr auto kChannel0Segment = "[standin media] GET /vav939/_definst_/vav939.stream/media_";
constexpr auto kChannel1Segment = "[standin media] GET /vav981/_definst_/vav981.stream/media_";

class SafeModeEndToEnd : public apprun::DrivenAppTest
{
protected:
    QStringList standinOptions() const override { return {QStringLiteral("--server-state"), QStringLiteral("3")}; }
    void prepareHome() override
    {
        const QString data = QDir(run.home()).filePath(QStringLiteral(".local/share/VAV dod"));
        ASSERT_TRUE(QDir().mkpath(data));
        QFile preferences(QDir(data).filePath(QStringLiteral("preferences.json")));
        ASSERT_TRUE(preferences.open(QIODevice::WriteOnly));
        preferences.write(R"({"userChannelIndex": 1, "userStationIndex": 0})");
    }
    // Whether the stand-in serves a segment of that stream after the output's first from bytes.
    bool streams(const char *segment, qsizetype from)
    {
        return testing_support::waitUntil([&] { return run.standin.output().indexOf(segment, from) >= 0; }, kTimeoutMs);
    }
};

TEST_F(SafeModeEndToEnd, ThePageMarksTheChannelThatPlaysAndEveryOtherTabChangesIt)
{
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteSafeModeMainPage")));
    EXPECT_TRUE(streams(kChannel1Segment, 0));
    EXPECT_EQ(ask(QStringLiteral("visible safeModePage1")), QStringLiteral("yes"));
    EXPECT_EQ(ask(QStringLiteral("visible safeModePage0")), QStringLiteral("no"));

    // The first tab, which the page no longer marks, plays channel 0.
    const qsizetype before = run.standin.output().size();
    ASSERT_TRUE(click(QStringLiteral("safeModeTab0")));
    EXPECT_TRUE(testing_support::waitUntil([&] { return ask(QStringLiteral("visible safeModePage0")) == QLatin1String("yes"); }, kTimeoutMs));
    EXPECT_TRUE(streams(kChannel0Segment, before));

    // And back to the second.
    const qsizetype later = run.standin.output().size();
    ASSERT_TRUE(click(QStringLiteral("safeModeTab1")));
    EXPECT_TRUE(testing_support::waitUntil([&] { return ask(QStringLiteral("visible safeModePage1")) == QLatin1String("yes"); }, kTimeoutMs));
    EXPECT_TRUE(streams(kChannel1Segment, later));
}

// Started by a script that waits for it and runs the stand-in beside it, as scripts/run does:
// "dod 재시작" ends the instance and brings the application back in the same process, against
// the same stand-in, where an interrupt (Ctrl-C) still ends it.
class SafeModeRestartInPlaceEndToEnd : public SafeModeEndToEnd
{
protected:
    QProcessEnvironment appEnvironment() const override
    {
        QProcessEnvironment env;
        env.insert(QString::fromLatin1(platform::ProcessAppControl::kRestartInPlace), QStringLiteral("1"));
        return env;
    }
};

TEST_F(SafeModeRestartInPlaceEndToEnd, ARestartComesBackInTheSameProcessAgainstTheSameServers)
{
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteSafeModeMainPage")));
    const qint64 pid = run.app.processId();
    ASSERT_TRUE(click(QStringLiteral("safeModeRestart")));
    // The new instance's driver connects to the test as the first one did.
    ASSERT_TRUE(testing_support::waitUntil([&] { return server.hasPendingConnections() || !run.app.isRunning(); }, kTimeoutMs));
    ASSERT_TRUE(run.app.isRunning());
    ASSERT_TRUE(server.hasPendingConnections());
    app.reset(server.nextPendingConnection());
    EXPECT_EQ(run.app.processId(), pid);
    EXPECT_TRUE(appLogs(QStringLiteral("restarting in this process")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteSafeModeMainPage")));
    const qsizetype before = run.standin.output().size();
    EXPECT_TRUE(streams(kChannel1Segment, before));

    ::kill(pid_t(pid), SIGINT);
    EXPECT_TRUE(testing_support::waitUntil([&] { return !run.app.isRunning(); }, kTimeoutMs));
}

} // namespace
