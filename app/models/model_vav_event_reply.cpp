/*
 * Reads a reply under an event from JSON and lists its fields under the same six keys.
 */
#include "app/models/model_vav_event_reply.h"

#include "app/models/model_json.h"

ModelVavEventReply ModelVavEventReply::fromJson(const QJsonObject &json)
{
    ModelVavEventReply r;
    r.modDate = jsonread::text(json, "modDate");
    r.replyID = jsonread::integer64(json, "replyID");
    r.userNo = jsonread::integer(json, "userNo");
    r.userID = jsonread::text(json, "userID");
    r.dispName = jsonread::text(json, "dispName");
    r.content = jsonread::text(json, "content");
    return r;
}

// The single source for toJson: a field missing here is missing from the JSON, even though
// fromJson reads it.
ModelFields ModelVavEventReply::fields() const
{
    // clang-format off
    return {{QStringLiteral("modDate"), modDate}, {QStringLiteral("replyID"), replyID},   {QStringLiteral("userNo"), userNo},
            {QStringLiteral("userID"), userID},   {QStringLiteral("dispName"), dispName}, {QStringLiteral("content"), content}};
    // clang-format on
}
