/*
 * Maps a ranking reply to the record and back through two hand-kept key lists. A key left out of
 * fromJson() silently keeps its default, and one left out of fields() is lost from toJson().
 */
#include "app/models/model_attend_my_rank.h"

#include "app/models/model_json.h"

ModelAttendMyRank ModelAttendMyRank::fromJson(const QJsonObject &json)
{
    ModelAttendMyRank r;
    r.result = jsonread::text(json, "result");
    r.myInfoExist = jsonread::integer(json, "myInfoExist");
    r.myAboveCnt = jsonread::integer(json, "myAboveCnt");
    r.myAttendCnt = jsonread::integer(json, "myAttendCnt");
    r.myDispName = jsonread::text(json, "myDispName");
    r.myUserID = jsonread::text(json, "myUserID");
    r.myGender = jsonread::text(json, "myGender");
    r.myArea = jsonread::text(json, "myArea");
    return r;
}

// The integers become JSON numbers and the texts stay texts, the types fromJson() insists on, so a
// written record reads back equal.
ModelFields ModelAttendMyRank::fields() const
{
    // clang-format off
    return {{QStringLiteral("result"), result},         {QStringLiteral("myInfoExist"), myInfoExist},
            {QStringLiteral("myAboveCnt"), myAboveCnt}, {QStringLiteral("myAttendCnt"), myAttendCnt},
            {QStringLiteral("myDispName"), myDispName}, {QStringLiteral("myUserID"), myUserID},
            {QStringLiteral("myGender"), myGender},     {QStringLiteral("myArea"), myArea}};
    // clang-format on
}
