#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>

namespace vav_auth {

// The member record that the account package hands to the application, which keeps it as
// the JSON text of toJsonText and reads it back with fromJson. Fields are named by their
// JSON keys.
struct VAVUserData
{
    QString Result; // "SUC" on success, otherwise the member service's reason
    int userNo = 0; // 0 for none
    int birthYear = 0;
    int birthMonth = 0;
    int birthDay = 0;
    int gender = 0; // 1 male
    QString userName;
    QString dispName;
    int certType = 0; // 1 at home (mobile phone), 2 abroad (e-mail)
    std::optional<QString> phoneNo;
    QString eMail;
    std::optional<QString> church;
    int userGrade = 0;
    int permitStatus = 0;
    QString userID;       // empty when no member is signed in on the device
    int resiZone = 0;     // region code
    int userDeviceID = 0; // the member service's number for this device
    int devChange = 0;
    int favorite = 0;

    // Throws RecordReadError when a required key is missing or a value has another kind.
    static VAVUserData fromJson(const QJsonObject &json);
    // All nineteen keys, absent values as null.
    QJsonObject toJson() const;
    // The same as compact JSON text with the keys in their fixed order.
    QByteArray toJsonText() const;

    bool operator==(const VAVUserData &) const = default;
};

} // namespace vav_auth

// Pages close their routes with a member record held in a QVariant.
Q_DECLARE_METATYPE(vav_auth::VAVUserData)
