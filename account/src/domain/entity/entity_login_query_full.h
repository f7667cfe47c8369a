#pragma once

#include <QString>

namespace vav_auth {

// The login and device data that the account state keeps for the whole run.
struct EntityLoginQueryFull
{
    QString userID;
    QString userPWD; // only while a login request runs
    int userNo = 0;
    int devID = 0; // the member service's number for this device
    QString FCMToken;
    QString osVer;
    int reqAppType = 0; // the code of the asking app
    int appVer = 0;
    int deviceType = 0;
    QString deviceName;
};

} // namespace vav_auth
