// The settings screens end to end, as a listener reaches them from the all-menu: the region
// map changes the station (the player asks for that region's stream), a recording made from
// the player bar shows first in the recordings and plays there, the live stream coming back
// after it, and a usage tip opened counts its view at the
// stand-in.
#include "app/routes/route_tips_list_p.h"
#include "tests/app/main/driven_app.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr auto kBusanLive = "GET /busan981/_definst_/busan981.stream/playlist.m3u8";
constexpr auto kTipView = "Data_ViewCount_Tips.asp?";
constexpr qint64 kRecordedBytes = 120000;
constexpr int kRecordingWaitMs = 30000;

class SettingsEndToEnd : public apprun::DrivenAppTest
{
protected:
    bool standinLogsAfter(qsizetype offset, const char *text)
    {
        return testing_support::waitUntil([&] { return run.standin.output().indexOf(text, offset) >= 0 || !run.app.isRunning(); },
                                          kTimeoutMs)
               && run.standin.output().indexOf(text, offset) >= 0;
    }
    // The newest live segment the stand-in was asked for; segments come one every 2 s.
    qint64 newestSegmentAsked()
    {
        static const QRegularExpression segment(QStringLiteral("\\.stream/media_(\\d+)\\.ts"));
        qint64 newest = 0;
        for (const QRegularExpressionMatch &match : segment.globalMatch(QString::fromUtf8(run.standin.output())))
            newest = std::max(newest, match.captured(1).toLongLong());
        return newest;
    }
    QString recordingsFolder() const { return QDir(run.home()).filePath(QStringLiteral("Documents/VAV dod/녹음된 방송")); }
    qint64 largestRecording() const
    {
        qint64 largest = 0;
        for (const QFileInfo &file : QDir(recordingsFolder()).entryInfoList({QStringLiteral("*.mp3")}, QDir::Files))
            largest = std::max(largest, file.size());
        return largest;
    }
    // The name of the recording with the latest stamp (names end in "_yyyyMMddHHmmss.mp3").
    QString newestRecording() const
    {
        QStringList names = QDir(recordingsFolder()).entryList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name);
        std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
            return a.section(QLatin1Char('_'), -1) > b.section(QLatin1Char('_'), -1);
        });
        return names.value(0);
    }
    void openFromAllMenu(const QString &entry, const QString &screen)
    {
        ASSERT_TRUE(click(QStringLiteral("bottomTab4")));
        ASSERT_TRUE(click(entry));
        ASSERT_TRUE(becomesVisible(screen));
    }
};

TEST_F(SettingsEndToEnd, ARegionARecordingAndATip)
{
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteOnair")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("mainGuide")));
    ASSERT_TRUE(click(QStringLiteral("guideCloseIcon")));

    // 부산 on the map: the player asks for its stream; the map stays.
    const qsizetype mark = run.standin.output().size();
    openFromAllMenu(QStringLiteral("allMenuRegions"), QStringLiteral("regionMap"));
    ASSERT_TRUE(click(QStringLiteral("regionPin2")));
    ASSERT_TRUE(standinLogsAfter(mark, kBusanLive));
    EXPECT_EQ(ask(QStringLiteral("visible regionMap")), QStringLiteral("yes"));
    ASSERT_TRUE(click(QStringLiteral("appBarBack")));

    // A recording from the player bar on the on-air tab, long enough to list: a live
    // recording is cut to the time it lasted, here five new segments of the stream.
    ASSERT_TRUE(click(QStringLiteral("bottomTab2")));
    ASSERT_TRUE(click(QStringLiteral("radioPlayerRecord")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return largestRecording() > kRecordedBytes; }, kRecordingWaitMs))
        << "the recording has " << largestRecording() << " bytes";
    const qint64 segmentAtStart = newestSegmentAsked();
    ASSERT_TRUE(testing_support::waitUntil([&] { return newestSegmentAsked() >= segmentAtStart + 5; }, kRecordingWaitMs));
    ASSERT_TRUE(click(QStringLiteral("radioPlayerRecord")));
    ASSERT_TRUE(appLogs(QStringLiteral("_stopRecord ")));
    EXPECT_GT(largestRecording(), 100000) << "the recordings list shows files of 100000 bytes and more";
    openFromAllMenu(QStringLiteral("allMenuStorage"), QStringLiteral("recordTitle"));
    EXPECT_EQ(ask(QStringLiteral("text recordTitle")), newestRecording());

    // Played in its sheet; once the sheet is closed the live stream is asked for again.
    ASSERT_TRUE(click(QStringLiteral("recordTitle")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("instantPlayerTitle")));
    ASSERT_TRUE(appLogs(QStringLiteral("start prepareAudioContent url : ") + recordingsFolder()));
    const qsizetype playedMark = run.standin.output().size();
    // Dragged down once it has risen (a drag while it still rises may miss it).
    ASSERT_TRUE(testing_support::waitUntil(
        [&] {
            ask(QStringLiteral("drag ControlInstantPlayer 0.5,0.05 0.5,0.6"));
            return ask(QStringLiteral("visible instantPlayerTitle")) == QLatin1String("no");
        },
        kTimeoutMs));
    ASSERT_TRUE(standinLogsAfter(playedMark, kBusanLive));
    ASSERT_TRUE(click(QStringLiteral("appBarBack")));

    // The preferences and the blocked users open and go back.
    openFromAllMenu(QStringLiteral("allMenuPreferences"), QStringLiteral("versionText"));
    ASSERT_TRUE(click(QStringLiteral("appBarBack")));
    openFromAllMenu(QStringLiteral("allMenuBlockedUsers"), QStringLiteral("채팅창에서 닉네임 가리기"));
    ASSERT_TRUE(click(QStringLiteral("채팅창에서 닉네임 가리기")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("hideUserSwitch")));
    ASSERT_TRUE(click(QStringLiteral("appBarBack")));

    // A usage tip: its view reaches the stand-in.
    const qsizetype tipsMark = run.standin.output().size();
    openFromAllMenu(QStringLiteral("allMenuTips"), QStringLiteral("tipRow"));
    ASSERT_TRUE(click(QStringLiteral("tipRow")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteOneTip")));
    EXPECT_TRUE(standinLogsAfter(tipsMark, kTipView));
}

} // namespace
