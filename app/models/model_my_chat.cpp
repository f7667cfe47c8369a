#include "app/models/model_my_chat.h"

#include "app/models/model_json.h"

using namespace jsonread;

ModelMyChat ModelMyChat::fromJson(const QJsonObject &json)
{
    ModelMyChat r;
    r.textID = integer(json, "textID");
    r.textType = integer(json, "textType");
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

ModelFields ModelMyChat::fields() const
{
    return {
        {QStringLiteral("textID"), textID},
        {QStringLiteral("textType"), textType},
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

ModelMyChat ModelMyChat::copyWith(const QString &newContent) const
{
    ModelMyChat copy = *this;
    copy.content = newContent;
    return copy;
}
