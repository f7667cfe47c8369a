/*
 * Merges the application's start-up data with the device data, and writes the merged query as JSON
 * text for the log. Neither step changes the essential data it was given.
 */
#include "account/src/domain/entity/entity_info_check_query_full.h"

#include "account/src/core/json_read.h"

namespace vav_auth {

EntityInfoCheckQueryFull EntityInfoCheckQueryFull::fromEssential(const EntityInfoCheckEssential &essential, int regApp,
                                                                 QString osVer, QString deviceName, int deviceType)
{
    EntityInfoCheckQueryFull query;
    // Assigns only the base part of the query, so a field added to EntityInfoCheckEssential is
    // carried over without a change here.
    static_cast<EntityInfoCheckEssential &>(query) = essential;
    query.regApp = regApp;
    query.osVer = std::move(osVer);
    query.deviceName = std::move(deviceName);
    query.deviceType = deviceType;
    return query;
}

QByteArray EntityInfoCheckQueryFull::toJson() const
{
    json::OrderedFields fields{{QStringLiteral("regApp"), regApp}};
    // Without a stored member number the key is left out altogether, not written as null.
    if (userNoPC)
        fields.append({QStringLiteral("userNo_PC"), *userNoPC});
    fields.append({QStringLiteral("deviceType"), deviceType});
    fields.append({QStringLiteral("osVer"), osVer});
    fields.append({QStringLiteral("deviceName"), deviceName});
    fields.append({QStringLiteral("appVer"), appVer});
    fields.append({QStringLiteral("devID"), devID});
    fields.append({QStringLiteral("FCMToken"), FCMToken});
    fields.append({QStringLiteral("reqAppType"), QString::number(reqAppType)});
    return json::orderedText(fields);
}

} // namespace vav_auth
