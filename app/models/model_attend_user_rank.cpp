/*
 * Reads and writes one ranking row with the same keys in both directions, so toJson() output can
 * be fed back to fromJson(). An absent or null key leaves the member's default.
 */
#include "app/models/model_attend_user_rank.h"

#include "app/models/model_json.h"

// A value of another JSON type throws from here, so the caller gets no half-filled row.
ModelAttendUserRank ModelAttendUserRank::fromJson(const QJsonObject &json)
{
    ModelAttendUserRank r;
    r.rankNo = jsonread::integer(json, "rankNo");
    r.userNo = jsonread::integer(json, "userNo");
    r.protoVer = jsonread::integer(json, "protoVer");
    r.dispName = jsonread::text(json, "dispName");
    r.userID = jsonread::text(json, "userID");
    r.gender = jsonread::text(json, "gender");
    r.area = jsonread::text(json, "area");
    r.attendCnt = jsonread::integer(json, "attendCnt");
    return r;
}

ModelFields ModelAttendUserRank::fields() const
{
    // clang-format off
    return {{QStringLiteral("rankNo"), rankNo},     {QStringLiteral("userNo"), userNo},
            {QStringLiteral("protoVer"), protoVer}, {QStringLiteral("dispName"), dispName},
            {QStringLiteral("userID"), userID},     {QStringLiteral("gender"), gender},
            {QStringLiteral("area"), area},         {QStringLiteral("attendCnt"), attendCnt}};
    // clang-format on
}
