/*
 * Holds the fixed table of region names and codes and finds a code by walking through it.
 */
#include "account/src/data/model/model_region_map.h"

namespace vav_auth {

const QList<std::pair<QString, int>> &regionMap()
{
    // Built once, on the first call; the language guards that step against concurrent first calls,
    // and later calls return the same list.
    static const QList<std::pair<QString, int>> map{
        {QStringLiteral("서울"), 1},
        {QStringLiteral("인천"), 2},
        {QStringLiteral("대전"), 3},
        {QStringLiteral("광주"), 4},
        {QStringLiteral("부산"), 5},
        {QStringLiteral("대구"), 6},
        {QStringLiteral("울산"), 7},
        {QStringLiteral("세종"), 8},
        {QStringLiteral("경기"), 9},
        {QStringLiteral("강원"), 10},
        {QStringLiteral("충남"), 11},
        {QStringLiteral("충북"), 12},
        {QStringLiteral("전남"), 13},
        {QStringLiteral("전북"), 14},
        {QStringLiteral("경남"), 15},
        {QStringLiteral("경북"), 16},
        {QStringLiteral("제주도"), 17},
        {QStringLiteral("국외"), 18},
    };
    return map;
}

std::optional<int> regionCode(const QString &name)
{
    // The name must match exactly: "제주도" gives 17, while "제주" matches no entry and gives no value.
    for (const auto &[region, code] : regionMap()) {
        if (region == name)
            return code;
    }
    return std::nullopt;
}

} // namespace vav_auth
