/*
 * Reads a subscribed programme from JSON and lists its fields under the same five keys.
 */
#include "app/models/model_subscribe_prog.h"

#include "app/models/model_json.h"

ModelSubscribeProg ModelSubscribeProg::fromJson(const QJsonObject &json)
{
    ModelSubscribeProg r;
    r.ch = jsonread::integer(json, "ch");
    r.pid = jsonread::integer(json, "pid");
    r.progName = jsonread::text(json, "progName");
    r.dispTime = jsonread::text(json, "dispTime");
    r.thumb = jsonread::text(json, "thumb");
    return r;
}

// toJson builds its object from this list, so a new field needs an entry here as well as a read in
// fromJson.
ModelFields ModelSubscribeProg::fields() const
{
    return {{QStringLiteral("ch"), ch},
            {QStringLiteral("pid"), pid},
            {QStringLiteral("progName"), progName},
            {QStringLiteral("dispTime"), dispTime},
            {QStringLiteral("thumb"), thumb}};
}
