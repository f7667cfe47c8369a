/*
 * Converts a channel's visible-radio broadcast between JSON and a record, with the same eight keys
 * each way.
 */
#include "app/models/model_visible_radio.h"

#include "app/models/model_json.h"

ModelVisibleRadio ModelVisibleRadio::fromJson(const QJsonObject &json)
{
    ModelVisibleRadio radio;
    // The capitals in "CH" and "Count" matter, as JSON keys are case-sensitive and the other keys
    // here begin in lower case.
    radio.ch = jsonread::integer(json, "CH");
    radio.count = jsonread::integer(json, "Count");
    radio.liveID = jsonread::integer64(json, "liveID");
    // Both times stay plain HHMM numbers: 23:30 to 01:00 is held as 2330 and 100, and nothing here
    // reorders or wraps them.
    radio.startTime = jsonread::integer(json, "startTime");
    radio.endTime = jsonread::integer(json, "endTime");
    radio.title = jsonread::text(json, "title");
    radio.url1 = jsonread::text(json, "url_1");
    radio.url2 = jsonread::text(json, "url_2");
    return radio;
}

QJsonObject ModelVisibleRadio::toJson() const
{
    return QJsonObject{
        {QStringLiteral("CH"), ch},
        {QStringLiteral("Count"), count},
        {QStringLiteral("liveID"), liveID},
        {QStringLiteral("startTime"), startTime},
        {QStringLiteral("endTime"), endTime},
        {QStringLiteral("title"), title},
        {QStringLiteral("url_1"), url1},
        {QStringLiteral("url_2"), url2},
    };
}
