/*
 * Reads one attended programme from JSON and lists its fields in a fixed order for the object and
 * text forms.
 */
#include "app/models/model_my_attend.h"

#include "app/models/model_json.h"

// A missing key leaves the default, while a wrong type or an attendCnt beyond 32 bits throws.
ModelMyAttend ModelMyAttend::fromJson(const QJsonObject &json)
{
    ModelMyAttend r;
    r.pid = jsonread::text(json, "pid");
    r.attendCnt = jsonread::integer(json, "attendCnt");
    r.progName = jsonread::text(json, "progName");
    r.dispTime = jsonread::text(json, "dispTime");
    r.thumb = jsonread::text(json, "thumb");
    return r;
}

ModelFields ModelMyAttend::fields() const
{
    return {{QStringLiteral("pid"), pid},
            {QStringLiteral("attendCnt"), attendCnt},
            {QStringLiteral("progName"), progName},
            {QStringLiteral("dispTime"), dispTime},
            {QStringLiteral("thumb"), thumb}};
}
