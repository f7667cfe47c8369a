// The whole program listening eight minutes behind live while the stand-in falls silent
// (stopped with SIGSTOP: it keeps its connections and answers nothing) for a while, with
// real libVLC on the stand-in's time-shift stream. Whether the engine plays out its buffer
// or the stream stalls and is opened again, the listener goes on about as far behind live,
// with the time-shift controls shown; only the listener's own pause returns to live. How
// far behind the engine plays is read from the segments it asks the stand-in for.
#include "tests/app/main/driven_app.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimeZone>

#include <signal.h>

#include <algorithm>
#include <iostream>

namespace {

constexpr auto kTimeShiftPlaylist = "GET /vav939/_definst_/vav939.stream/playlist.m3u8?DVR";
constexpr auto kStopped = "the live stream stopped (";
constexpr auto kPlaysAgain = "the live stream plays again";
constexpr qint64 kBehindMs = 8 * 60 * 1000;
constexpr qint64 kSegmentMs = 2000;
constexpr qint64 kMinuteMs = 60 * 1000;
// The programme on air on channel 0 began this long before the run, and lasts an hour: the
// player bar's 120 steps are 30 s each, fine enough to land eight minutes behind.
constexpr qint64 kProgrammeBeganMs = 20 * kMinuteMs;
constexpr qint64 kProgrammeMs = 60 * kMinuteMs;

QDateTime koreaNow()
{
    return QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone("Asia/Seoul"));
}

int hhmm(qint64 msOfDay)
{
    const qint64 minutes = msOfDay / kMinuteMs;
    return int(minutes / 60 * 100 + minutes % 60);
}

// The newest segment of the live stream at this moment, as the stand-in counts them.
qint64 liveSegment()
{
    return QDateTime::currentMSecsSinceEpoch() / kSegmentMs - 1;
}

class TimeShiftOutageEndToEnd : public apprun::DrivenAppTest, public ::testing::WithParamInterface<int>
{
protected:
    // The stand-in's data with channel 0's day cut around the hour of programme that began
    // kProgrammeBeganMs ago (at the day's start, shortly after midnight).
    TimeShiftOutageEndToEnd()
    {
        const QDir from(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../tools/standin/data"));
        QDirIterator files(from.path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QString copy = data.filePath(from.relativeFilePath(path));
            QDir().mkpath(QFileInfo(copy).path());
            QFile::copy(path, copy);
        }
        const QString schedulePath = data.filePath(QStringLiteral("appData/50/01/InfoCache_Program.asp.ch0.json"));
        QFile schedule(schedulePath);
        if (!schedule.open(QIODevice::ReadOnly))
            return;
        const QJsonArray day = QJsonDocument::fromJson(schedule.readAll()).object().value(QStringLiteral("ProgramList")).toArray();
        schedule.close();
        const qint64 now = koreaNow().time().msecsSinceStartOfDay();
        programmeStart = std::max<qint64>(0, now - kProgrammeBeganMs) / kMinuteMs * kMinuteMs;
        programmeEnd = std::min<qint64>(24 * 60 * kMinuteMs, programmeStart + kProgrammeMs);
        QJsonArray cut;
        const auto add = [&](int index, qint64 start, qint64 end) {
            if (start >= end)
                return;
            QJsonObject program = day.at(index).toObject();
            program.insert(QStringLiteral("Start"), hhmm(start));
            program.insert(QStringLiteral("End"), end >= 24 * 60 * kMinuteMs ? 2359 : hhmm(end));
            cut.append(program);
        };
        add(0, 0, programmeStart);
        add(1, programmeStart, programmeEnd);
        add(2, programmeEnd, 24 * 60 * kMinuteMs);
        QFile::remove(schedulePath);
        if (schedule.open(QIODevice::WriteOnly))
            schedule.write(QJsonDocument(QJsonObject{{QStringLiteral("ProgramList"), cut}}).toJson());
    }

    QStringList standinOptions() const override { return {QStringLiteral("--data"), data.path()}; }

    void TearDown() override
    {
        if (silent)
            ::kill(static_cast<pid_t>(run.standin.processId()), SIGCONT);
        DrivenAppTest::TearDown();
    }

    // Channel 0's segments.
    QList<qint64> segmentsAfter(qsizetype offset) { return DrivenAppTest::segmentsAfter(QStringLiteral("vav939"), offset); }
    // How far behind live the engine plays, in ms, by the newest of at least three segments
    // it asks for from now on; -1 when it asks for fewer.
    qint64 heardBehindMs()
    {
        const qsizetype mark = run.standin.output().size();
        if (!testing_support::waitUntil([&] { return segmentsAfter(mark).size() >= 3 || !run.app.isRunning(); }, kTimeoutMs))
            return -1;
        const QList<qint64> numbers = segmentsAfter(mark);
        if (numbers.size() < 3)
            return -1;
        return (liveSegment() - *std::max_element(numbers.cbegin(), numbers.cend())) * kSegmentMs;
    }
    // How far behind live the engine plays once it is about the listener's eight minutes
    // behind, or the last it played when it does not come there within the time-out.
    qint64 settledBehindMs()
    {
        qint64 behind = -1;
        testing_support::waitUntil(
            [&] {
                behind = heardBehindMs();
                return behind > kBehindMs - 2 * kMinuteMs && behind < kBehindMs + kMinuteMs;
            },
            kTimeoutMs);
        return behind;
    }
    // Lets ms of real time pass, the event loop running: the silence is the scenario, and
    // neither it nor a settling time grows with the machine's load.
    void pause(qint64 ms)
    {
        const qint64 from = apprun::nowMs();
        testing_support::waitUntil([&] { return apprun::nowMs() - from >= ms; }, int(ms) + 1000);
    }

    QTemporaryDir data;
    qint64 programmeStart = 0; // ms of the Korea day
    qint64 programmeEnd = 0;
    bool silent = false;
};

} // namespace

TEST_P(TimeShiftOutageEndToEnd, EightMinutesBehindStaysSoThroughASilenceOfTheServer)
{
    const int silenceMs = GetParam() * 1000;
    ASSERT_TRUE(becomesVisible(QStringLiteral("mainGuide")));
    ASSERT_TRUE(click(QStringLiteral("guideCloseIcon")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return run.standin.output().contains(apprun::kLiveSegment); }, kTimeoutMs));
    ASSERT_TRUE(appLogs(QStringLiteral("Internet Connection SUCCESS")));
    // Shortly after midnight the programme has not yet run long enough to go eight minutes back.
    const qint64 sinceStart = koreaNow().time().msecsSinceStartOfDay() - programmeStart;
    if (sinceStart < kBehindMs + kMinuteMs)
        pause(kBehindMs + kMinuteMs - sinceStart);
    // The player bar takes the programme as its range at its next tick.
    ASSERT_TRUE(becomesVisible(QStringLiteral("radioPlayerProgress")));
    pause(1000);

    // Eight minutes back on the player bar: the time-shift stream, and its controls. On a
    // loaded machine the panel may still be settling when the first drag comes; the listener
    // drags again.
    qsizetype mark = run.standin.output().size();
    const auto timeShifted = [&] { return run.standin.output().indexOf(kTimeShiftPlaylist, mark) >= 0; };
    ASSERT_TRUE(testing_support::waitUntil(
        [&] {
            const qint64 target = koreaNow().time().msecsSinceStartOfDay() - kBehindMs;
            const QString share = QString::number(double(target - programmeStart) / double(programmeEnd - programmeStart), 'f', 4);
            if (ask(QStringLiteral("drag radioPlayerProgress %1 %1").arg(share)) != QLatin1String("ok"))
                return !run.app.isRunning();
            return testing_support::waitUntil(timeShifted, 3000) || !run.app.isRunning();
        },
        kTimeoutMs));
    ASSERT_TRUE(timeShifted());
    ASSERT_TRUE(becomesVisible(QStringLiteral("timeMachineLive")));
    // The engine may first fetch the newest part of the window (slowly on a busy machine);
    // then it plays from behind.
    const qint64 before = settledBehindMs();
    ASSERT_GT(before, kBehindMs - 2 * kMinuteMs) << before;
    ASSERT_LT(before, kBehindMs + kMinuteMs) << before;

    // The server falls silent, then answers again.
    const qsizetype appMark = run.app.output().size();
    ASSERT_EQ(::kill(static_cast<pid_t>(run.standin.processId()), SIGSTOP), 0);
    silent = true;
    pause(silenceMs);
    ASSERT_EQ(::kill(static_cast<pid_t>(run.standin.processId()), SIGCONT), 0);
    silent = false;
    const qint64 backAt = apprun::nowMs();
    // When the stream was noticed to stop, it plays again; otherwise the engine played on
    // from what it had.
    ASSERT_TRUE(testing_support::waitUntil(
        [&] {
            const QByteArray out = run.app.output().mid(appMark);
            const qsizetype stopped = out.lastIndexOf(kStopped);
            if (stopped < 0)
                return apprun::nowMs() - backAt > 5000;
            return out.indexOf(kPlaysAgain, stopped) >= 0;
        },
        60000))
        << "the radio did not play again";
    const bool reopened = run.app.output().indexOf(kStopped, appMark) >= 0;
    // The reopened stream seeks back to where the listener was (the engine may first fetch the
    // newest part of the window, slowly on a busy machine).
    const qint64 after = settledBehindMs();
    std::cout << "[ figure ] a silence of " << silenceMs << " ms: " << (reopened ? "the stream was opened again" : "the engine played on")
              << "; heard " << before / 1000 << " s behind live before, " << after / 1000 << " s after" << std::endl;
    EXPECT_GT(after, kBehindMs - 2 * kMinuteMs) << after;
    EXPECT_LT(after, kBehindMs + kMinuteMs) << after;
    EXPECT_LT(std::abs(after - before), kMinuteMs) << before << " -> " << after;
    EXPECT_EQ(ask(QStringLiteral("visible timeMachineLive")), QStringLiteral("yes"));
    if (silenceMs >= 30000) {
        EXPECT_TRUE(reopened) << "thirty seconds of silence went unnoticed";
    }

    // The listener's own pause still resumes at live.
    ASSERT_TRUE(click(QStringLiteral("radioPlayerPlay")));
    pause(1000);
    mark = run.standin.output().size();
    ASSERT_TRUE(click(QStringLiteral("radioPlayerPlay")));
    EXPECT_TRUE(testing_support::waitUntil(
        [&] {
            const QList<qint64> numbers = segmentsAfter(mark);
            return !numbers.isEmpty() && *std::max_element(numbers.cbegin(), numbers.cend()) >= liveSegment() - 20;
        },
        kTimeoutMs))
        << "no segment near live after the pause";
    EXPECT_TRUE(testing_support::waitUntil([&] { return ask(QStringLiteral("visible timeMachineLive")) == QLatin1String("no"); },
                                           kTimeoutMs));
    EXPECT_TRUE(run.app.isRunning());
}

INSTANTIATE_TEST_SUITE_P(Silences, TimeShiftOutageEndToEnd, ::testing::Values(5, 12, 30),
                         [](const ::testing::TestParamInfo<int> &silence) { return std::to_string(silence.param) + "s"; });
