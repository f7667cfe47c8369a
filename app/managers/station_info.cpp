/*
 * Builds the table of channels and their regional editions, with stream address, transmitters and
 * time-shift flag, and keeps it for later callers. STATION_INFOS() fills an empty slot from the
 * configured stream host and afterwards returns the same table, so the configuration must be in
 * place before the first call. Emptying the slot is what makes the next call build again.
 */
#include "app/managers/station_info.h"

#include "platform/app_config.h"

#include <QUrl>

#include <optional>

namespace {

// The part of an edition that varies by channel. It carries no region: its position in the
// channel's list says which region it belongs to.
struct Edition
{
    const char *mount;
    QList<FMRadioInfo> transmitters;
    bool timeShift;
};

QString streamUrl(const QUrl &host, const QString &mount)
{
    // The mount name appears twice: "vav939" gives the path
    // "/vav939/_definst_/vav939.stream/playlist.m3u8".
    return platform::AppConfig::join(host, QLatin1Char('/') + mount + QStringLiteral("/_definst_/") + mount
                                               + QStringLiteral(".stream/playlist.m3u8"))
        .toString();
}

QList<ChannelInfo> buildTable(const QUrl &host)
{
    // This order defines the region index. Each channel's edition list must follow it and have
    // kRegionCount rows; a row inserted or moved in one list alone would pair regions with another
    // region's stream.
    const QStringList regions = {
        QStringLiteral("서울 VAV"),
        QStringLiteral("대구 VAV"),
        QStringLiteral("부산 VAV"),
        QStringLiteral("광주 VAV"),
        QStringLiteral("전북 VAV"),
        QStringLiteral("충북 VAV"),
        QStringLiteral("강원 VAV"),
        QStringLiteral("대전 VAV"),
        QStringLiteral("포항 VAV"),
        QStringLiteral("경남 VAV"),
        QStringLiteral("제주 VAV"),
        QStringLiteral("강원영동 VAV"),
        QStringLiteral("전남 VAV"),
        QStringLiteral("울산 VAV"),
    };
    auto fm = [](const char *name, const char *frequency) {
        return FMRadioInfo{QString::fromUtf8(name), QString::fromUtf8(frequency)};
    };

    // Channel 0: four regions have their own edition; the others play Seoul's stream.
    const Edition seoulOnly{"vav939", {}, false};
    const QList<Edition> channel0 = {
        {"vav939", {fm("서울", "93.9")}, true},
        {"daegu939", {fm("대구", "97.1")}, false},
        {"busan981", {fm("부산", "102.1"), fm("녹산", "105.3")}, false},
        {"gwangju939", {fm("광주", "98.1")}, false},
        seoulOnly,
        seoulOnly,
        seoulOnly,
        seoulOnly,
        seoulOnly,
        seoulOnly,
        seoulOnly,
        seoulOnly,
        seoulOnly,
        seoulOnly,
    };
    // Channel 1: every region has its own edition.
    const QList<Edition> channel1 = {
        {"vav981", {fm("서울", "98.1"), fm("경기남부", "100.7")}, true},
        {"daegu", {fm("대구", "103.1"), fm("안동", "92.3")}, false},
        {"busan939", {fm("부산", "102.9")}, false},
        {"gwangju", {fm("광주", "103.1")}, false},
        {"jeonbuk", {fm("전북", "103.7"), fm("남원", "90.7"), fm("고창", "96.3")}, false},
        {"cheongju", {fm("충북", "91.5")}, false},
        {"chuncheon", {fm("춘천", "93.7"), fm("홍천", "93.7"), fm("원주", "94.9")}, false},
        {"daejeon", {fm("대전", "91.7"), fm("홍천", "99.3")}, false},
        {"pohang", {fm("도음산 송신소", "91.5")}, false},
        {"gyeongnam", {fm("경남", "106.9"), fm("진주", "94.1")}, false},
        {"jeju", {fm("제주", "93.3"), fm("어음", "90.9"), fm("삼매봉", "90.9")}, false},
        {"youngdong", {fm("강릉", "91.5")}, false},
        {"jeonnam", {fm("전남", "102.1"), fm("순천", "89.5")}, false},
        {"ulsan", {fm("울산", "100.3")}, false},
    };
    // Channel 2: one nationwide stream with time-shift everywhere.
    const QList<Edition> channel2(kRegionCount, Edition{"vrcbrio7", {}, true});

    auto channel = [&](const char *name, const QList<Edition> &editions) {
        ChannelInfo info{QString::fromUtf8(name), {}};
        for (int region = 0; region < kRegionCount; ++region) {
            const Edition &e = editions.at(region);
            // Joins the lists by index: for channel 1, region 7 takes "대전 VAV" from the regions
            // and the "daejeon" row from the editions.
            info.stationInfoDetails.append(
                StationInfo{regions.at(region), streamUrl(host, QString::fromLatin1(e.mount)), e.transmitters, e.timeShift});
        }
        return info;
    };
    // The position here is the channel index callers use, so the order must not change.
    return {channel("zeVU", channel0), channel("riZU", channel1), channel("VOVE7", channel2)};
}

// The one slot shared by STATION_INFOS() and the reset. The optional tells a table not yet built
// from one that is.
std::optional<QList<ChannelInfo>> &tableSlot()
{
    static std::optional<QList<ChannelInfo>> table;
    return table;
}

} // namespace

const QList<ChannelInfo> &STATION_INFOS()
{
    std::optional<QList<ChannelInfo>> &table = tableSlot();
    if (!table)
        table = buildTable(platform::config().streamHost);
    return *table;
}

void resetStationInfosForTesting()
{
    tableSlot().reset();
}
