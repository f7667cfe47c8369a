/*
 * Converts a reply between the server's JSON and a record, field by field, under the same thirteen
 * keys in both directions.
 */
#include "app/models/model_reply.h"

#include "app/models/model_json.h"

using namespace Qt::StringLiterals;

// Catches nothing, so an exception from a reader never yields a half-filled reply; when run
// through ModelUtils::entryOf, a JsonRangeError costs only that one entry.
ModelReply ModelReply::fromJson(const QJsonObject &json)
{
    ModelReply reply;
    reply.modDate = jsonread::text(json, "modDate");
    // The one number here read at 64 bits, to match its qint64 field.
    reply.replyID = jsonread::integer64(json, "replyID");
    reply.userNo = jsonread::integer(json, "userNo");
    reply.userID = jsonread::text(json, "userID");
    reply.dispName = jsonread::text(json, "dispName");
    reply.content = jsonread::text(json, "content");
    reply.blocked = jsonread::integer(json, "blocked");
    reply.replyType = jsonread::integer(json, "replyType");
    reply.station = jsonread::integer(json, "station");
    reply.ch = jsonread::integer(json, "ch");
    reply.progID = jsonread::integer(json, "progID");
    reply.progName = jsonread::text(json, "progName");
    reply.regDate = jsonread::text(json, "regDate");
    return reply;
}

// The keys must stay spelled as in fromJson, or a written reply would not read back equal under
// operator==, which compares every field.
QJsonObject ModelReply::toJson() const
{
    return QJsonObject{
        {u"modDate"_s, modDate},
        {u"replyID"_s, replyID},
        {u"userNo"_s, userNo},
        {u"userID"_s, userID},
        {u"dispName"_s, dispName},
        {u"content"_s, content},
        {u"blocked"_s, blocked},
        {u"replyType"_s, replyType},
        {u"station"_s, station},
        {u"ch"_s, ch},
        {u"progID"_s, progID},
        {u"progName"_s, progName},
        {u"regDate"_s, regDate},
    };
}
