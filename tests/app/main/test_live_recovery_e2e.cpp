// The whole program while its live stream's server goes away mid-playback: the stand-in is
// killed once the radio plays, and either started again on the same ports or left down.
// The engine first plays out what it has buffered (about 14 s), so each run takes a while.
#include "testkit/app_process.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <signal.h>

#include <iostream>

namespace {

using apprun::kLiveSegment;
constexpr auto kStopped = "the live stream stopped (";
constexpr auto kPlaysAgain = "the live stream plays again";
constexpr auto kGaveUp = "the live stream could not be opened again";
constexpr auto kDialogClosed = "the radio plays again; the failure dialog is closed";
constexpr auto kStalled = "the live stream stopped (no progress for 10 s)";
constexpr auto kLiveStarted = "setSrc / mode : PlayerMode.radioStreaming";
constexpr auto kConnectionChecked = "Internet Connection SUCCESS";
constexpr int kRecoveryTimeoutMs = 45000;

class LiveRecoveryEndToEnd : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (HasFailure()) {
            std::cerr << "--- application output ---\n"
                      << run.app.output().toStdString() << "--- stand-in output ---\n"
                      << run.standin.output().toStdString() << "--- restarted stand-in output ---\n"
                      << restarted.output().toStdString();
        }
        restarted.stop();
        run.stop();
    }

    // The stand-in, then the application, which plays the radio. The engine fetches its
    // first segments while the start still checks the connection against the stand-in's
    // probe: a server gone before that answers is a lost network, which stops the radio
    // without a try to open it again. So the radio plays once the check has passed and the
    // stand-in has served a segment since.
    void startPlaying(const QStringList &standinOptions = {})
    {
        ASSERT_TRUE(startStandinOutsideTheEphemeralPorts(standinOptions));
        run.startApp();
        ASSERT_TRUE(waitFor(run.app, [](const QByteArray &out) {
            const qsizetype started = out.indexOf(kLiveStarted);
            return started >= 0 && out.indexOf(kConnectionChecked, started) >= 0;
        })) << "the start's connection check did not pass";
        const qsizetype mark = run.standin.output().size();
        ASSERT_TRUE(waitFor(run.standin, [mark](const QByteArray &out) { return out.indexOf(kLiveSegment, mark) >= 0; }));
    }

    // The stand-in on ports below the range the system hands out for port 0 and outgoing
    // connections: while it is down for a while, the tests and servers running beside this
    // one would otherwise soon take one of its ports, and it could not start again on them.
    bool startStandinOutsideTheEphemeralPorts(const QStringList &standinOptions)
    {
        static const QStringList names{QStringLiteral("appData"), QStringLiteral("statistics"), QStringLiteral("advertising"),
                                       QStringLiteral("memberService"), QStringLiteral("media"), QStringLiteral("podcast"),
                                       QStringLiteral("socket")};
        for (int attempt = 0; attempt < 8; ++attempt) {
            const auto base = quint16(20000 + QRandomGenerator::global()->bounded(12000 - int(names.size())));
            QStringList options = standinOptions;
            for (int i = 0; i < names.size(); ++i)
                options << QStringLiteral("--port") << names[i] + QLatin1Char('=') + QString::number(base + i);
            if (run.startStandin(options))
                return true;
            run.standin.stop(); // a port in use: another base
        }
        return false;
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

    bool waitFor(apprun::ObservedProcess &process, const std::function<bool(const QByteArray &)> &seen, int timeoutMs = kRecoveryTimeoutMs)
    {
        return testing_support::waitUntil([&] { return seen(process.output()) || !run.app.isRunning(); }, timeoutMs)
               && seen(process.output());
    }
    bool appLogs(const char *text, int timeoutMs = kRecoveryTimeoutMs)
    {
        return waitFor(
            run.app, [text](const QByteArray &out) { return out.contains(text); }, timeoutMs);
    }
    // The stand-in again on the same ports, with these options.
    void restartStandin(const QStringList &ports, const QStringList &options = {})
    {
        restarted.start(QStringLiteral(DOD_STANDIN_BINARY), ports + options, apprun::headlessEnvironment());
        testing_support::waitUntil([&] { return restarted.output().contains("standin: ready") || !restarted.isRunning(); },
                                   kRecoveryTimeoutMs);
        ASSERT_TRUE(restarted.output().contains("standin: ready"))
            << "the stand-in did not start again (" << restarted.endText().toStdString() << "): " << restarted.output().toStdString();
    }
    // Keeps the server down until ms have passed since it went: the outage is the scenario.
    void stayDownUntil(qint64 downAt, qint64 ms)
    {
        ASSERT_TRUE(testing_support::waitUntil([&] { return apprun::nowMs() - downAt >= ms || !run.app.isRunning(); }, int(ms) + 1000));
        ASSERT_TRUE(run.app.isRunning());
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
    // The tries go on quietly.
    EXPECT_TRUE(appLogs("opening the live stream again quietly, try 4"));
    EXPECT_TRUE(run.app.isRunning());
}

// Longer than the three quick tries last: the dialog shows, the quiet tries go on, and the
// radio comes back by itself soon after the server does, closing the dialog.
TEST_F(LiveRecoveryEndToEnd, TheRadioComesBackAfterAFortySecondOutage)
{
    startPlaying();
    const QStringList ports = samePorts();
    run.standin.stop();
    const qint64 downAt = apprun::nowMs();
    ASSERT_TRUE(appLogs(kGaveUp));
    stayDownUntil(downAt, 40000);
    ASSERT_FALSE(run.app.output().contains(kPlaysAgain));

    ASSERT_NO_FATAL_FAILURE(restartStandin(ports));
    const qint64 backAt = apprun::nowMs();
    ASSERT_TRUE(appLogs(kDialogClosed, 35000));
    const qint64 heardAfter = run.app.firstSeenAt(kPlaysAgain) - backAt;
    std::cout << "[ figure ] the radio played again " << heardAfter << " ms after the server came back (outage "
              << backAt - downAt << " ms)" << std::endl;
    EXPECT_LE(heardAfter, testing_support::scaledWaitMs(35000));
    EXPECT_TRUE(waitFor(restarted, [](const QByteArray &out) { return out.contains(kLiveSegment); }));
    EXPECT_TRUE(run.app.isRunning());
}

// A short playlist whose segments loop with a discontinuity at each wrap, and a server that
// falls silent (it keeps its connections but answers nothing, as behind a network that
// dropped): the engine waits on its requests and reports no end. The position standing
// still counts as a stop, and the radio comes back once the server answers again.
TEST_F(LiveRecoveryEndToEnd, AStallWithNoEndReportedIsOpenedAgain)
{
    startPlaying({QStringLiteral("--faults"), QStringLiteral("media=wrap")});
    const qint64 server = run.standin.processId();
    ASSERT_EQ(::kill(static_cast<pid_t>(server), SIGSTOP), 0);
    const qint64 silentAt = apprun::nowMs();
    const bool stalled = appLogs(kStalled);
    ASSERT_EQ(::kill(static_cast<pid_t>(server), SIGCONT), 0);
    ASSERT_TRUE(stalled);
    const qint64 noticedAfter = run.app.firstSeenAt(kStalled) - silentAt;
    const qsizetype mark = run.standin.output().size();
    const qint64 backAt = apprun::nowMs();
    ASSERT_TRUE(appLogs(kPlaysAgain, 60000));
    std::cout << "[ figure ] the stall was noticed " << noticedAfter << " ms after the server fell silent; the radio played again "
              << run.app.firstSeenAt(kPlaysAgain) - backAt << " ms after it answered again" << std::endl;
    EXPECT_EQ(run.app.output().indexOf(kStopped), run.app.output().indexOf(kStalled)) << "the engine reported its end before";
    EXPECT_TRUE(waitFor(run.standin, [mark](const QByteArray &out) { return out.indexOf(kLiveSegment, mark) >= 0; }));
    EXPECT_TRUE(run.app.isRunning());
}

} // namespace
