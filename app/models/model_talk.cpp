/*
 * Converts one chat line between JSON and a record, with the same eleven keys each way.
 */
#include "app/models/model_talk.h"

#include "app/models/model_json.h"

using namespace Qt::StringLiterals;

ModelTalk ModelTalk::fromJson(const QJsonObject &json)
{
    ModelTalk talk;
    talk.talkID = jsonread::integer64(json, "talkID");
    talk.userNo = jsonread::integer(json, "userNo");
    talk.protoVer = jsonread::integer(json, "protoVer");
    talk.userID = jsonread::text(json, "userID");
    talk.dispName = jsonread::text(json, "dispName");
    talk.talkType = jsonread::integer(json, "talkType");
    // Kept as a number; isSecret() holds for exactly 1, so any other value counts as an open line.
    talk.whisper = jsonread::integer(json, "whisper");
    talk.emoClass = jsonread::integer(json, "emoClass");
    talk.emoCode = jsonread::integer(json, "emoCode");
    talk.talkText = jsonread::text(json, "talkText");
    talk.regTime = jsonread::text(json, "regTime");
    return talk;
}

// Writes every field whatever the talkType, so a text-only line still carries emoClass and
// emoCode, which are 0 if nothing set them.
QJsonObject ModelTalk::toJson() const
{
    return QJsonObject{
        {u"talkID"_s, talkID},
        {u"userNo"_s, userNo},
        {u"protoVer"_s, protoVer},
        {u"userID"_s, userID},
        {u"dispName"_s, dispName},
        {u"talkType"_s, talkType},
        {u"whisper"_s, whisper},
        {u"emoClass"_s, emoClass},
        {u"emoCode"_s, emoCode},
        {u"talkText"_s, talkText},
        {u"regTime"_s, regTime},
    };
}
