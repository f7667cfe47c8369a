#pragma once

#include <QJsonObject>
#include <QString>

namespace vav_auth {

// The result of an identity verification by mobile phone.
struct EntityKmcResponse
{
    int userNo = 0;
    int birthYear = 0;
    int birthMonth = 0;
    int birthDay = 0;
    int gender = 0;
    QString carrier;
    QString userName;
    QString phoneNo;
    QString userDI;
    QString userCI;

    // The ten values under their reply keys.
    QJsonObject toJson() const;
};

} // namespace vav_auth
