// The whole program while its live stream's server goes away mid-playback: the stand-in is
// killed once the radio plays, and either started again on the same ports or left down.
// The engine first plays out what it has buffered (about 14 s), so each run takes a while.
#include "tests/app/main/app_process.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <iostream>

namespace {

using apprun::kLiveSegment;
constexpr auto kStopped = "the live stream stopped (";
constexpr auto kPlaysAgain = "the live stream plays again";
constexpr auto kGaveUp = "the live stream could not be opened again";
constexpr int kRecoveryTimeoutMs = 45000;

class LiveRecoveryEndToEnd : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (HasFailure()) {
            std::cerr << "--- application output ---\n" << run.app.output().toStdString() << "--- stand-in output ---\n"
                      << run.standin.output().toStdString() << "--- restarted stand-in output ---\n"
                      << restarted.output().toStdString();
        }
        restarted.stop();
        run.stop();
    }

    // The stand-in, then the application, which plays the radio until the stand-in has
    // served it a few segments.
    void startPlaying()
    {
        ASSERT_TRUE(run.startStandin());
        run.startApp();
        ASSERT_TRUE(waitFor(run.standin, [](const QByteArray &out) { return out.count(kLiveSegment) >= 3; }));
    }

    // "--port NAME=PORT" for every server the stand-in has started, so that a new one
    // answers where the application looks.
    QStringList samePorts()
    {
        static const QRegularExpression line(QStringLiteral("^standin: (\\w+) on (?:http://)?127\\.0\\.0\\.1:(\\d+)"),
                                             QRegularExpression::MultilineOption);
        QStringList options;
        auto it = line.globalMatch(QString::fromUtf8(run.standin.output()));
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            options << QStringLiteral("--port") << m.captured(1) + QLatin1Char('=') + m.captured(2);
        }
        return options;
    }

    bool waitFor(apprun::ObservedProcess &process, const std::function<bool(const QByteArray &)> &seen)
    {
        return testing_support::waitUntil([&] { return seen(process.output()) || !run.app.isRunning(); }, kRecoveryTimeoutMs)
            && seen(process.output());
    }
    bool appLogs(const char *text)
    {
        return waitFor(run.app, [text](const QByteArray &out) { return out.contains(text); });
    }

    apprun::AppRun run{QStringLiteral(DOD_APP_BINARY), QStringLiteral(DOD_STANDIN_BINARY)};
    apprun::ObservedProcess restarted;
};

TEST_F(LiveRecoveryEndToEnd, TheRadioPlaysAgainOnItsOwnWhenTheServerComesBack)
{
    startPlaying();
    const QStringList ports = samePorts();
    ASSERT_TRUE(ports.join(QLatin1Char(' ')).contains(QLatin1String("media="))) << run.standin.output().toStdString();
    run.standin.stop();

    // Back only once the engine has given up on its own and the application tries again.
    ASSERT_TRUE(appLogs(kStopped));
    restarted.start(QStringLiteral(DOD_STANDIN_BINARY), ports, apprun::headlessEnvironment());
    ASSERT_TRUE(appLogs(kPlaysAgain));
    EXPECT_TRUE(waitFor(restarted, [](const QByteArray &out) { return out.contains(kLiveSegment); }));
    EXPECT_FALSE(run.app.output().contains(kGaveUp));
    EXPECT_TRUE(run.app.isRunning());
}

TEST_F(LiveRecoveryEndToEnd, TheFailureDialogShowsWhenTheServerStaysDown)
{
    startPlaying();
    run.standin.stop();
    ASSERT_TRUE(appLogs(kGaveUp));
    const QByteArray out = run.app.output();
    EXPECT_EQ(out.count("opening the live stream again, try"), 3);
    EXPECT_FALSE(out.contains("no navigator to show the dialog on"));
    EXPECT_TRUE(run.app.isRunning());
}

} // namespace
