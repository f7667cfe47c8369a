/*
 * Reads a flat record of integer settings and one text from JSON, and writes it back under the
 * same keys. The two functions name the keys separately, so a field added or renamed in one needs
 * the same change in the other, or its value is lost on the way through.
 */
#include "app/models/model_app_info.h"

#include "app/models/model_json.h"

ModelAppInfo ModelAppInfo::fromJson(const QJsonObject &json)
{
    ModelAppInfo info;
    info.noAD = jsonread::integer(json, "NoAD");
    info.severCheck = jsonread::integer(json, "SeverCheck");
    info.severState = jsonread::integer(json, "SeverState");
    info.hBPeriod = jsonread::integer(json, "HBPeriod");
    info.hBStartSec = jsonread::integer(json, "HBStartSec");
    info.severVer = jsonread::integer(json, "SeverVer");
    // From here the keys carry an underscore that the member names drop, so a key cannot be
    // derived from its member.
    info.webOnlyChat = jsonread::integer(json, "WebOnly_Chat");
    info.webOnlyProgNow = jsonread::integer(json, "WebOnly_ProgNow");
    info.webOnlyOnAirSong = jsonread::integer(json, "WebOnly_OnAirSong");
    info.webOnlyVisibleRadio = jsonread::integer(json, "WebOnly_VisibleRadio");
    info.webOnlyPoll = jsonread::integer(json, "WebOnly_Poll");
    info.webOnlyNew = jsonread::integer(json, "WebOnly_New");
    info.socketIP = jsonread::text(json, "SocketIP");
    return info;
}

QJsonObject ModelAppInfo::toJson() const
{
    // QJsonObject sorts its keys, so the order of this list does not show in the output.
    return QJsonObject{
        {QStringLiteral("NoAD"), noAD},
        {QStringLiteral("SeverCheck"), severCheck},
        {QStringLiteral("SeverState"), severState},
        {QStringLiteral("HBPeriod"), hBPeriod},
        {QStringLiteral("HBStartSec"), hBStartSec},
        {QStringLiteral("SeverVer"), severVer},
        {QStringLiteral("WebOnly_Chat"), webOnlyChat},
        {QStringLiteral("WebOnly_ProgNow"), webOnlyProgNow},
        {QStringLiteral("WebOnly_OnAirSong"), webOnlyOnAirSong},
        {QStringLiteral("WebOnly_VisibleRadio"), webOnlyVisibleRadio},
        {QStringLiteral("WebOnly_Poll"), webOnlyPoll},
        {QStringLiteral("WebOnly_New"), webOnlyNew},
        {QStringLiteral("SocketIP"), socketIP},
    };
}
