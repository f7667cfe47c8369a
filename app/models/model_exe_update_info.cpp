/*
 * Reads and writes the offered version under one key.
 */
#include "app/models/model_exe_update_info.h"

#include "app/models/model_json.h"

ModelExeUpdateInfo ModelExeUpdateInfo::fromJson(const QJsonObject &json)
{
    ModelExeUpdateInfo info;
    // The default passed as fallback keeps "0.0.0" when the key is missing.
    info.serverVer = jsonread::text(json, "ServerVer", info.serverVer);
    return info;
}

QJsonObject ModelExeUpdateInfo::toJson() const
{
    return QJsonObject{{QStringLiteral("ServerVer"), serverVer}};
}
