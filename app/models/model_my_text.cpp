#include "app/models/model_my_text.h"

#include "app/models/model_json.h"

using namespace jsonread;

ModelMyText ModelMyText::fromJson(const QJsonObject &json)
{
    ModelMyText r;
    r.textID = integer64(json, "textID");
    r.textType = integer(json, "textType");
    r.station = integer(json, "station");
    r.ch = integer(json, "ch");
    r.progID = integer(json, "progID");
    r.progName = text(json, "progName");
    r.regDate = text(json, "regDate");
    r.title = text(json, "title");
    r.content = text(json, "content");
    r.reqSong = text(json, "reqSong");
    r.cntReply = integer(json, "cntReply");
    r.userID = text(json, "userID");
    r.dispName = text(json, "dispName");
    r.blocked = integer(json, "blocked");
    return r;
}

ModelFields ModelMyText::fields() const
{
    return {
        {QStringLiteral("textID"), textID},
        {QStringLiteral("textType"), textType},
        {QStringLiteral("station"), station},
        {QStringLiteral("ch"), ch},
        {QStringLiteral("progID"), progID},
        {QStringLiteral("progName"), progName},
        {QStringLiteral("regDate"), regDate},
        {QStringLiteral("title"), title},
        {QStringLiteral("content"), content},
        {QStringLiteral("reqSong"), reqSong},
        {QStringLiteral("cntReply"), cntReply},
        {QStringLiteral("userID"), userID},
        {QStringLiteral("dispName"), dispName},
        {QStringLiteral("blocked"), blocked},
    };
}
