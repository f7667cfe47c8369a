/*
 * Checks the station table and the StationManager that selects from it. The fixture sets a stream
 * host, discards the cached table and installs a preferences store in a temporary folder, so every
 * test starts from the same process-wide state. The table tests compare sampled rows with literal
 * values and hold on to a reference across a configuration change. The manager tests follow a
 * choice from the stored preferences through initialize() to the current channel and region, and
 * keep that current choice apart from the stored one.
 */
#include "app/managers/manager_station.h"
#include "platform/app_config.h"
#include "platform/platform_services.h"
#include "tests/support/test_helpers.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testing_support::LogCapture;
using testing_support::runTask;

namespace {

class StationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The host must be set before a test first reads the table, because the stream addresses
        // are fixed when the table is built.
        platform::AppConfig config;
        config.streamHost = QUrl(QStringLiteral("http://live.test:8080"));
        platform::setConfig(config);
        resetStationInfosForTesting();
        platform::installPreferences(&prefs);
    }
    void TearDown() override
    {
        // The store is a member of the fixture and was installed by pointer, so it is uninstalled
        // here, before the fixture is destroyed.
        platform::installPreferences(nullptr);
        resetStationInfosForTesting();
    }

    // Declared before prefs, whose initializer needs this folder's path; the reverse order of
    // destruction also keeps the folder until the store is gone.
    QTemporaryDir dir;
    platform::Preferences prefs{dir.filePath(QStringLiteral("preferences.json"))};
};

// Flattens the transmitters to one string that a case can state literally, such as "서울 98.1; 경기남부
// 100.7". A region without transmitters gives an empty string.
QString transmitters(const StationInfo &info)
{
    QStringList parts;
    for (const FMRadioInfo &fm : info.radioFrequencys)
        parts.append(fm.name + QLatin1Char(' ') + fm.frequency);
    return parts.join(QStringLiteral("; "));
}

TEST_F(StationTest, TheTableHoldsTheFortyTwoEditions)
{
    struct Case
    {
        int channel;
        int region;
        const char *stationName;
        const char *regionName;
        const char *mount;
        const char *transmitters;
        bool timeShift;
    };
    // A sample of the 3 x 14 = 42 rows: channel and region are the list positions, the same
    // numbers that the manager's indexes use.
    const Case cases[] = {
        {0, 0, "zeVU", "서울 VAV", "vav939", "서울 93.9", true},
        {0, 2, "zeVU", "부산 VAV", "busan981", "부산 102.1; 녹산 105.3", false},
        {0, 7, "zeVU", "대전 VAV", "vav939", "", false}, // Seoul's stream, no transmitter
        {0, 13, "zeVU", "울산 VAV", "vav939", "", false},
        {1, 0, "riZU", "서울 VAV", "vav981", "서울 98.1; 경기남부 100.7", true},
        {1, 2, "riZU", "부산 VAV", "busan939", "부산 102.9", false},
        {1, 7, "riZU", "대전 VAV", "daejeon", "대전 91.7; 홍천 99.3", false},
        {1, 8, "riZU", "포항 VAV", "pohang", "도음산 송신소 91.5", false},
        {1, 11, "riZU", "강원영동 VAV", "youngdong", "강릉 91.5", false},
        {2, 2, "VOVE7", "부산 VAV", "vrcbrio7", "", true},
        {2, 13, "VOVE7", "울산 VAV", "vrcbrio7", "", true},
    };
    const QList<ChannelInfo> &table = STATION_INFOS();
    // Asserted rather than expected, because the at() calls below need these sizes to stay within
    // range.
    ASSERT_EQ(table.size(), 3);
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.channel).arg(c.region).toStdString());
        const ChannelInfo &channel = table.at(c.channel);
        ASSERT_EQ(channel.stationInfoDetails.size(), 14);
        const StationInfo &info = channel.stationInfoDetails.at(c.region);
        EXPECT_EQ(channel.stationName, QString::fromUtf8(c.stationName));
        EXPECT_EQ(info.regionName, QString::fromUtf8(c.regionName));
        EXPECT_EQ(info.streamingUrl, QStringLiteral("http://live.test:8080/%1/_definst_/%1.stream/playlist.m3u8").arg(QLatin1String(c.mount)));
        EXPECT_EQ(transmitters(info), QString::fromUtf8(c.transmitters));
        EXPECT_EQ(info.timedMachineAllowed, c.timeShift);
    }
    // Counted over the whole table, so a flag that changes in a row outside the sample is noticed
    // too.
    int timeShift = 0;
    for (const ChannelInfo &channel : table)
        for (const StationInfo &info : channel.stationInfoDetails)
            timeShift += info.timedMachineAllowed ? 1 : 0;
    EXPECT_EQ(timeShift, 16);
}

TEST_F(StationTest, TheTableIsBuiltOnceSoReferencesToItStayValid)
{
    const StationInfo &seoul = STATION_INFOS().at(1).stationInfoDetails.at(0);
    // A copy taken before the host changes; comparing the reference with itself later would prove
    // nothing.
    const QString url = seoul.streamingUrl;
    platform::AppConfig moved;
    moved.streamHost = QUrl(QStringLiteral("http://elsewhere.test"));
    platform::setConfig(moved);
    // Compares addresses, not contents: a table built again with equal values could still leave
    // old references dangling.
    EXPECT_EQ(&STATION_INFOS().at(1).stationInfoDetails.at(0), &seoul);
    EXPECT_EQ(seoul.streamingUrl, url);
}

TEST_F(StationTest, InitializeRestoresTheStoredChoiceAndAnAlarmChannelOnce)
{
    struct Case
    {
        const char *name;
        // An empty optional leaves its key out of the preferences, which differs from storing 0.
        std::optional<int> userChannel, userStation, alarmChannel;
        int channel, station;
        int nextChannel; // at the start after this one
        const char *warning;
    };
    const Case cases[] = {
        {"first start", {}, {}, {}, 0, 0, 0, nullptr},
        {"stored choice", 1, 7, {}, 1, 7, 1, nullptr},
        {"alarm", 0, 3, 2, 2, 3, 0, nullptr},
        {"channel out of range", 5, 2, {}, 0, 2, 0, "stored userChannelIndex 5 is outside the table; using 0"},
        {"region out of range", 1, 14, {}, 1, 0, 1, "stored userStationIndex 14 is outside the table; using 0"},
        {"alarm out of range", 1, 0, -1, 0, 0, 1, "stored alarmChannel -1 is outside the table; using 0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, so keys left by the previous case have to go first.
        prefs.clear();
        if (c.userChannel)
            prefs.setInt(QStringLiteral("userChannelIndex"), *c.userChannel);
        if (c.userStation)
            prefs.setInt(QStringLiteral("userStationIndex"), *c.userStation);
        if (c.alarmChannel)
            prefs.setInt(QStringLiteral("alarmChannel"), *c.alarmChannel);

        LogCapture log;
        StationManager stations;
        // Connected before initialize(), so the zero expected below shows that restoring a choice
        // emits no change signal.
        QSignalSpy notified(&stations, &StationManager::changed);
        runTask(stations.initialize());
        EXPECT_EQ(stations.currentChannelIndex(), c.channel);
        EXPECT_EQ(stations.currentStationIndex(), c.station);
        EXPECT_EQ(notified.count(), 0);
        // The key has to be gone after every start, including one whose alarm value was out of
        // range, or the alarm would apply again.
        EXPECT_FALSE(prefs.containsKey(QStringLiteral("alarmChannel")));
        EXPECT_TRUE(log.contains(QStringLiteral("StationManager initialize")));
        EXPECT_TRUE(log.contains(QStringLiteral("restore station info: %1, %2").arg(c.channel).arg(c.station)));
        if (c.warning) {
            EXPECT_TRUE(log.contains(QString::fromUtf8(c.warning)));
        }
        EXPECT_EQ(stations.currentStationInfo().streamingUrl,
                  STATION_INFOS().at(c.channel).stationInfoDetails.at(c.station).streamingUrl);

        // The alarm's channel applied to that start only.
        StationManager next;
        runTask(next.initialize());
        EXPECT_EQ(next.currentChannelIndex(), c.nextChannel);
    }
}

TEST_F(StationTest, SettersNotifyEveryTimeAndReplaceAnUnknownIndexByZero)
{
    StationManager stations;
    QSignalSpy notified(&stations, &StationManager::changed);
    LogCapture log;

    stations.setCurrentChannelIndex(2);
    stations.setCurrentChannelIndex(2); // unchanged, still notified
    // Regions run from 0 to 13, so 9 is accepted and read within the channel chosen just before.
    stations.setCurrentStationIndex(9);
    EXPECT_EQ(notified.count(), 3);
    EXPECT_EQ(stations.currentChannelInfo().stationName, QStringLiteral("VOVE7"));
    EXPECT_EQ(stations.currentStationInfo().regionName, QStringLiteral("경남 VAV"));

    // 14 is the first index past the last region and -1 lies before the first channel. Both become
    // 0 and both still notify, which takes the count from 3 to 5.
    stations.setCurrentStationIndex(14);
    stations.setCurrentChannelIndex(-1);
    EXPECT_EQ(notified.count(), 5);
    EXPECT_EQ(stations.currentStationIndex(), 0);
    EXPECT_EQ(stations.currentChannelIndex(), 0);
    EXPECT_TRUE(log.contains(QStringLiteral("does not exist regionIndex 14")));
    EXPECT_TRUE(log.contains(QStringLiteral("does not exist channelIndex -1")));
}

TEST_F(StationTest, TheStoredChoiceNeedsInitializeAndChangesNothingCurrent)
{
    StationManager stations;
    QSignalSpy notified(&stations, &StationManager::changed);
    stations.setUserChannelIndex(2); // dropped: no handle yet
    EXPECT_FALSE(prefs.containsKey(QStringLiteral("userChannelIndex")));
    // Without initialize() the getter answers 0 instead of failing.
    EXPECT_EQ(stations.userChannelIndex(), 0);

    runTask(stations.initialize());
    stations.setUserChannelIndex(2);
    stations.setUserStationIndex(12);
    EXPECT_EQ(stations.userChannelIndex(), 2);
    EXPECT_EQ(stations.userStationIndex(), 12);
    // The stored choice takes effect at a later initialize(); until then the current channel stays
    // as it was and no listener is notified.
    EXPECT_EQ(stations.currentChannelIndex(), 0);
    EXPECT_EQ(notified.count(), 0);
    // A second store opened on the same file reads the value from disk, which proves that it was
    // written and not merely kept in memory.
    EXPECT_EQ(platform::Preferences(prefs.filePath()).getInt(QStringLiteral("userStationIndex")), 12);
}

} // namespace
