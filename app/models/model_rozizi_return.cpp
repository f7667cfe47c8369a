/*
 * Reads the result of a server operation into a record and writes it back.
 */
#include "app/models/model_rozizi_return.h"

#include "app/models/model_json.h"

ModelRoziziReturn ModelRoziziReturn::fromJson(const QJsonObject &json)
{
    ModelRoziziReturn record;
    // Five spellings of the result key are accepted, while toJson writes only "Result".
    record.result = jsonread::textOf(json, {"Result", "result", "RetValue", "RetVal", "retVal"});
    record.fetchDate = jsonread::text(json, "fetchDate");
    record.pid = jsonread::integer(json, "pid");
    return record;
}

QJsonObject ModelRoziziReturn::toJson() const
{
    return QJsonObject{{QStringLiteral("Result"), result}, {QStringLiteral("fetchDate"), fetchDate}, {QStringLiteral("pid"), pid}};
}
