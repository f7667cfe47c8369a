/*
 * Reads a hidden listener from JSON and renders the record as one line of text. Missing keys leave
 * 0 or an empty text.
 */
#include "app/models/model_blocked_user.h"

#include "app/models/model_json.h"

ModelBlockedUser ModelBlockedUser::fromJson(const QJsonObject &json)
{
    ModelBlockedUser r;
    r.hideUserNo = jsonread::integer(json, "hideUserNo");
    r.hideProtoVer = jsonread::integer(json, "hideProtoVer");
    r.hideDispName = jsonread::text(json, "hideDispName");
    return r;
}

// The name is JSON-encoded, so a quote or line break in it cannot split the line.
QString ModelBlockedUser::toString() const
{
    return modelfields::toOneLineText({{QStringLiteral("hideUserNo"), hideUserNo},
                                       {QStringLiteral("hideProtoVer"), hideProtoVer},
                                       {QStringLiteral("hideDispName"), hideDispName}});
}
