// The on-air screen end to end, with real libVLC on the stand-in's streams (dummy audio):
// a channel chosen by its tab plays that channel's live stream, the player bar dragged back
// within the programme plays the time-shift stream and reports the time machine, LIVE plays
// the newest part again (the time-shift address reopened at its live point), and a recording
// of a few seconds is a valid MP3 file.
#include "tests/app/main/driven_app.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimeZone>

#include <algorithm>

namespace {

constexpr auto kChannel2Live = "GET /vrcbrio7/_definst_/vrcbrio7.stream/playlist.m3u8\n";
constexpr auto kChannel2TimeShift = "GET /vrcbrio7/_definst_/vrcbrio7.stream/playlist.m3u8?DVR";
constexpr auto kTimeMachineReport = "[standin statistics] GET /50/99/Data_AppAct_UseTimeMachine.asp";
constexpr qint64 kBehindLiveMs = 20 * 60 * 1000;

// Where on the player bar's track a moment lies: a share of the programme on air on
// channel 2 at the Korea time now, from the stand-in's schedule of that channel; the moment
// is kBehindLiveMs behind now, or the programme's start when it began later than that.
struct TrackTarget
{
    double share = 0;
    qint64 sinceStartMs = 0;
};

TrackTarget trackTarget(const QDateTime &koreaNow)
{
    QFile file(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../tools/standin/data/appData/50/01/InfoCache_Program.asp.ch2.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QTime now = koreaNow.time();
    const auto at = [](int hhmm) { return hhmm >= 2359 ? 24 * 3600 * 1000LL : (hhmm / 100 * 60 + hhmm % 100) * 60 * 1000LL; };
    const qint64 nowMs = now.msecsSinceStartOfDay();
    for (const QJsonValue &entry : QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("ProgramList")).toArray()) {
        const qint64 start = at(entry.toObject().value(QStringLiteral("Start")).toInt());
        const qint64 end = at(entry.toObject().value(QStringLiteral("End")).toInt());
        if (nowMs >= start && nowMs < end) {
            const qint64 moment = std::max(start, nowMs - kBehindLiveMs);
            return {double(moment - start) / double(end - start), nowMs - start};
        }
    }
    return {};
}

class OnairEndToEnd : public apprun::DrivenAppTest
{
protected:
    // Channel 2's segments.
    QList<qint64> segmentsAfter(qsizetype offset) { return DrivenAppTest::segmentsAfter(QStringLiteral("vrcbrio7"), offset); }
    qint64 newestSegment(qsizetype offset)
    {
        const QList<qint64> numbers = segmentsAfter(offset);
        return numbers.isEmpty() ? -1 : *std::max_element(numbers.begin(), numbers.end());
    }
    // Waits until the stand-in has logged text after the offset in its output.
    bool standinLogsAfter(qsizetype offset, const char *text)
    {
        return testing_support::waitUntil([&] { return run.standin.output().indexOf(text, offset) >= 0 || !run.app.isRunning(); },
                                          kTimeoutMs)
               && run.standin.output().indexOf(text, offset) >= 0;
    }
    void pause(int ms)
    {
        testing_support::waitUntil([] { return false; }, ms);
    }
    QString recordingsFolder() const { return QDir(run.home()).filePath(QStringLiteral("Documents/VAV dod/녹음된 방송")); }
};

} // namespace

TEST_F(OnairEndToEnd, AChannelTimeShiftLiveAgainAndARecording)
{
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    ASSERT_FALSE(ffprobe.isEmpty()) << "ffprobe is needed to check the recording";
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteOnair")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("mainGuide")));
    ASSERT_TRUE(click(QStringLiteral("guideCloseIcon")));

    // Channel 2 by its tab: its live stream.
    qsizetype mark = run.standin.output().size();
    ASSERT_TRUE(click(QStringLiteral("onairTab2")));
    ASSERT_TRUE(standinLogsAfter(mark, kChannel2Live));
    ASSERT_TRUE(testing_support::waitUntil([&] { return newestSegment(mark) >= 0; }, kTimeoutMs));
    // The player bar takes the new channel's programme as its range at its next tick (every
    // 200 ms); a drag before that is read against the programme of channel 1.
    pause(1000);

    // Back within the programme: the time-shift stream, the time machine reported, the strip
    // with LIVE in the panel.
    TrackTarget target = trackTarget(QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone("Asia/Seoul")));
    if (target.sinceStartMs < 30 * 1000) {
        // The programme has only begun: its start is not yet far enough behind live.
        pause(int(30 * 1000 - target.sinceStartMs));
        target = trackTarget(QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone("Asia/Seoul")));
    }
    ASSERT_GE(target.sinceStartMs, 30 * 1000);
    ASSERT_TRUE(becomesVisible(QStringLiteral("radioPlayerProgress")));
    const qint64 liveEdge = newestSegment(mark);
    mark = run.standin.output().size();
    const QString share = QString::number(target.share, 'f', 4);
    ASSERT_EQ(ask(QStringLiteral("drag radioPlayerProgress %1 %1").arg(share)), QStringLiteral("ok"));
    ASSERT_TRUE(standinLogsAfter(mark, kChannel2TimeShift));
    EXPECT_TRUE(standinLogsAfter(mark, kTimeMachineReport));
    ASSERT_TRUE(becomesVisible(QStringLiteral("timeMachineLive")));
    const qsizetype shiftedAt = run.standin.output().indexOf(kChannel2TimeShift, mark);
    // libVLC may fetch the newest segment of the window before it seeks: what counts is that
    // the stream goes on from behind the live edge.
    EXPECT_TRUE(testing_support::waitUntil(
        [&] {
            const QList<qint64> numbers = segmentsAfter(shiftedAt);
            return !numbers.isEmpty() && *std::min_element(numbers.cbegin(), numbers.cend()) < liveEdge;
        },
        kTimeoutMs))
        << "no segment behind " << liveEdge;

    // LIVE: the stream from its newest part again, and the strip gives way to the chat slot.
    mark = run.standin.output().size();
    ASSERT_TRUE(click(QStringLiteral("timeMachineLive")));
    ASSERT_TRUE(standinLogsAfter(mark, kChannel2TimeShift));
    EXPECT_TRUE(testing_support::waitUntil([&] { return newestSegment(mark) >= liveEdge; }, kTimeoutMs))
        << newestSegment(mark) << " < " << liveEdge;
    EXPECT_TRUE(testing_support::waitUntil([&] { return ask(QStringLiteral("visible timeMachineLive")) == QLatin1String("no"); },
                                           kTimeoutMs));

    // A recording of five seconds.
    ASSERT_TRUE(click(QStringLiteral("radioPlayerRecord")));
    pause(5000);
    ASSERT_TRUE(click(QStringLiteral("radioPlayerRecord")));
    QStringList recordings;
    ASSERT_TRUE(testing_support::waitUntil(
        [&] {
            recordings = QDir(recordingsFolder()).entryList({QStringLiteral("*.mp3")}, QDir::Files);
            return !recordings.isEmpty();
        },
        kTimeoutMs))
        << "nothing in " << recordingsFolder().toStdString();
    ASSERT_EQ(recordings.size(), 1) << recordings.join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(appLogs(QStringLiteral("_stopRecord"))); // the recorder has closed its file
    QProcess probe;
    probe.start(ffprobe, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                          QStringLiteral("format=format_name,duration"), QStringLiteral("-of"), QStringLiteral("default=noprint_wrappers=1"),
                          QDir(recordingsFolder()).filePath(recordings.first())});
    ASSERT_TRUE(probe.waitForFinished(testing_support::scaledLimitMs(kTimeoutMs)));
    const QString probed = QString::fromUtf8(probe.readAllStandardOutput());
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    EXPECT_TRUE(probed.contains(QStringLiteral("format_name=mp3"))) << probed.toStdString();
    const double seconds = probed.section(QStringLiteral("duration="), 1).section(QLatin1Char('\n'), 0, 0).toDouble();
    EXPECT_GT(seconds, 2.0) << probed.toStdString();
}
