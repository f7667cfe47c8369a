/*
 * Converts one text of the board between JSON and a record, with the same eleven keys each way.
 */
#include "app/models/model_to_dj_text.h"

#include "app/models/model_json.h"

using namespace Qt::StringLiterals;

ModelToDJText ModelToDJText::fromJson(const QJsonObject &json)
{
    ModelToDJText text;
    text.textID = jsonread::integer64(json, "textID");
    // Numbered like WriteType: 2 makes isSecret() true. One number holds the kind, so a text
    // cannot be a song request and secret at once.
    text.textType = jsonread::integer(json, "textType");
    text.title = jsonread::text(json, "title");
    text.content = jsonread::text(json, "content");
    text.reqSong = jsonread::text(json, "reqSong");
    text.modDate = jsonread::text(json, "modDate");
    text.userNo = jsonread::integer(json, "userNo");
    text.userID = jsonread::text(json, "userID");
    text.dispName = jsonread::text(json, "dispName");
    text.cntReply = jsonread::integer(json, "cntReply");
    text.blocked = jsonread::integer(json, "blocked");
    return text;
}

// The content goes into the object in full even for a secret or blocked text, so the result must
// not be logged.
QJsonObject ModelToDJText::toJson() const
{
    return QJsonObject{
        {u"textID"_s, textID},
        {u"textType"_s, textType},
        {u"title"_s, title},
        {u"content"_s, content},
        {u"reqSong"_s, reqSong},
        {u"modDate"_s, modDate},
        {u"userNo"_s, userNo},
        {u"userID"_s, userID},
        {u"dispName"_s, dispName},
        {u"cntReply"_s, cntReply},
        {u"blocked"_s, blocked},
    };
}
