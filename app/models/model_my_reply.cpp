#include "app/models/model_my_reply.h"

#include "app/models/model_json.h"

using namespace jsonread;

ModelMyReply ModelMyReply::fromJson(const QJsonObject &json)
{
    ModelMyReply r;
    r.parentID = integer64(json, "parentID");
    r.replyID = integer64(json, "replyID");
    r.replyType = integer(json, "replyType");
    r.station = integer(json, "station");
    r.ch = integer(json, "ch");
    r.progID = integer(json, "progID");
    r.progName = text(json, "progName");
    r.regDate = text(json, "regDate");
    r.content = text(json, "content");
    r.reqSong = text(json, "reqSong");
    r.userID = text(json, "userID");
    r.dispName = text(json, "dispName");
    r.blocked = integer(json, "blocked");
    return r;
}

ModelFields ModelMyReply::fields() const
{
    return {
        {QStringLiteral("parentID"), parentID},
        {QStringLiteral("replyID"), replyID},
        {QStringLiteral("replyType"), replyType},
        {QStringLiteral("station"), station},
        {QStringLiteral("ch"), ch},
        {QStringLiteral("progID"), progID},
        {QStringLiteral("progName"), progName},
        {QStringLiteral("regDate"), regDate},
        {QStringLiteral("content"), content},
        {QStringLiteral("reqSong"), reqSong},
        {QStringLiteral("userID"), userID},
        {QStringLiteral("dispName"), dispName},
        {QStringLiteral("blocked"), blocked},
    };
}
