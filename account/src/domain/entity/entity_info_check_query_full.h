#pragma once

#include "account/src/domain/entity/entity_info_check_essential.h"

#include <QByteArray>

namespace vav_auth {

// The whole user-check query: the application's data plus the device data.
struct EntityInfoCheckQueryFull : EntityInfoCheckEssential
{
    int regApp = 0;
    QString osVer;
    QString deviceName;
    int deviceType = 0;

    static EntityInfoCheckQueryFull fromEssential(const EntityInfoCheckEssential &essential, int regApp, QString osVer,
                                                  QString deviceName, int deviceType);

    // The query for the log: numbers as numbers, the app code last and as text.
    QByteArray toJson() const;
};

} // namespace vav_auth
