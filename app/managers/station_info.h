#pragma once

#include <QList>
#include <QString>

// One FM transmitter of a regional edition.
struct FMRadioInfo
{
    QString name;
    QString frequency; // MHz with one decimal, "93.9"
};

// One regional edition of a channel.
struct StationInfo
{
    QString regionName;   // "<region> VAV"; the short name is the part before the first blank
    QString streamingUrl; // the edition's HLS playlist
    QList<FMRadioInfo> radioFrequencys;
    bool timedMachineAllowed = false; // the listener may move back in time
};

// One channel with its fourteen editions (index = region index).
struct ChannelInfo
{
    QString stationName;
    QList<StationInfo> stationInfoDetails;
};

// The three channels (index 0 to 2) in their fourteen regions (index 0 to 13). The stream
// addresses are on the live-stream host of the configuration read at the first use; the
// table is built then and never changes, so references to it stay valid for the run.
const QList<ChannelInfo> &STATION_INFOS();

// Tests only: forgets the table, so that the next use builds it from the configuration
// installed then. No reference to the old table may be held across this call.
void resetStationInfosForTesting();

constexpr int kChannelCount = 3;
constexpr int kRegionCount = 14;
