// The whole program while the stand-in falls silent (stopped with SIGSTOP: it keeps its
// connections and answers nothing, as behind a stalled proxy or a hung server). The engine's
// stop waits as long as such a server does; the window must answer throughout, whatever the
// listener does, and the radio plays again once the server answers.
#include "tests/app/main/driven_app.h"

#include <QElapsedTimer>

#include <signal.h>

#include <algorithm>
#include <iostream>

namespace {

constexpr auto kStalled = "the live stream stopped (no progress for 10 s)";
constexpr auto kAnySegment = ".stream/media_"; // of whichever channel plays
constexpr qint64 kSilenceMs = 60000;
constexpr qint64 kPingEveryMs = 200;

class SilentServerEndToEnd : public apprun::DrivenAppTest
{
protected:
    void TearDown() override
    {
        if (stopped)
            ::kill(static_cast<pid_t>(run.standin.processId()), SIGCONT);
        DrivenAppTest::TearDown();
    }

    // A command the driver answers on the window's thread, timed.
    qint64 timedAsk(const QString &command, QString *reply = nullptr)
    {
        QElapsedTimer took;
        took.start();
        const QString answer = ask(command);
        if (reply)
            *reply = answer;
        return took.elapsed();
    }

    bool stopped = false;
};

TEST_F(SilentServerEndToEnd, TheWindowAnswersThroughoutASilenceAndTheRadioComesBack)
{
    ASSERT_TRUE(becomesVisible(QStringLiteral("mainGuide")));
    ASSERT_TRUE(click(QStringLiteral("guideCloseIcon")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return run.standin.output().contains(apprun::kLiveSegment); }, kTimeoutMs));
    ASSERT_TRUE(appLogs(QStringLiteral("Internet Connection SUCCESS")));

    ASSERT_EQ(::kill(static_cast<pid_t>(run.standin.processId()), SIGSTOP), 0);
    stopped = true;
    QElapsedTimer silence;
    silence.start();
    qint64 longest = 0;
    QString longestAt;
    // What a listener does meanwhile: another channel, pause, play, and the first channel
    // again; the stall reopen comes by itself.
    const QList<std::pair<qint64, QString>> steps{{2000, QStringLiteral("click onairTab2")},
                                                  {5000, QStringLiteral("click radioPlayerPlay")},
                                                  {8000, QStringLiteral("click radioPlayerPlay")},
                                                  {24000, QStringLiteral("click onairTab1")}};
    qsizetype next = 0;
    while (silence.elapsed() < testing_support::scaledWaitMs(kSilenceMs)) {
        QString command = QStringLiteral("visible RouteOnair");
        // The channel changed while the probe was silent says why the radio stopped: the
        // listener closes that notice before going on.
        if (ask(QStringLiteral("visible dialogButton")) == QStringLiteral("yes"))
            command = QStringLiteral("click dialogButton");
        else if (next < steps.size() && silence.elapsed() >= steps.at(next).first)
            command = steps.at(next++).second;
        QString reply;
        const qint64 took = timedAsk(command, &reply);
        ASSERT_NE(reply, QStringLiteral("no reply")) << command.toStdString();
        if (took > longest) {
            longest = took;
            longestAt = command;
        }
        testing_support::waitUntil([] { return false; }, kPingEveryMs);
    }
    std::cout << "[ figure ] the longest answer during " << kSilenceMs << " ms of silence took " << longest << " ms ("
              << longestAt.toStdString() << ")" << std::endl;
    EXPECT_LE(longest, testing_support::scaledWaitMs(1000)) << longestAt.toStdString();
    EXPECT_EQ(next, steps.size());
    EXPECT_TRUE(run.app.output().contains(kStalled));

    // A source chosen while the probe was silent counted as no internet, and the radio was
    // stopped: the listener plays it again, and it plays once the server answers.
    const qsizetype mark = run.standin.output().size();
    ASSERT_EQ(::kill(static_cast<pid_t>(run.standin.processId()), SIGCONT), 0);
    stopped = false;
    if (ask(QStringLiteral("visible dialogButton")) == QStringLiteral("yes")) {
        ASSERT_TRUE(click(QStringLiteral("dialogButton")));
    }
    ASSERT_TRUE(click(QStringLiteral("radioPlayerPlay")));
    EXPECT_TRUE(testing_support::waitUntil([&] { return run.standin.output().indexOf(kAnySegment, mark) >= 0; }, 60000))
        << "no live segment asked for after the server answered again";
    EXPECT_TRUE(run.app.isRunning());
    EXPECT_EQ(ask(QStringLiteral("visible RouteOnair")), QStringLiteral("yes"));
}

} // namespace
