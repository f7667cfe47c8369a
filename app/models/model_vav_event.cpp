/*
 * Reads a published event from JSON and lists its fields under the same eight keys.
 */
#include "app/models/model_vav_event.h"

#include "app/models/model_json.h"

ModelVavEvent ModelVavEvent::fromJson(const QJsonObject &json)
{
    ModelVavEvent r;
    r.eventID = jsonread::integer64(json, "eventID");
    r.eventType = jsonread::integer(json, "eventType");
    r.modDate = jsonread::text(json, "modDate");
    r.title = jsonread::text(json, "title");
    r.content = jsonread::text(json, "content");
    // Stored without the folder, so toJson gives back the same short path;
    // ModelUtils::roziziImageEventUrlParser can complete it.
    r.img = jsonread::text(json, "img");
    r.thumb = jsonread::text(json, "thumb");
    r.linkURL = jsonread::text(json, "linkURL");
    return r;
}

// A key spelled differently here than in fromJson would be lost when the written event is read
// again.
ModelFields ModelVavEvent::fields() const
{
    // clang-format off
    return {{QStringLiteral("eventID"), eventID}, {QStringLiteral("eventType"), eventType}, {QStringLiteral("modDate"), modDate},
            {QStringLiteral("title"), title},     {QStringLiteral("content"), content},     {QStringLiteral("img"), img},
            {QStringLiteral("thumb"), thumb},     {QStringLiteral("linkURL"), linkURL}};
    // clang-format on
}
