/*
 * Converts the member record from and to JSON. Reading is tolerant about optional values and
 * older-style key spellings but strict about the values that identify the member. Both writers
 * draw on one field list, so they cannot differ in keys or values.
 */
#include "account/src/domain/entity/vav_user_data.h"

#include "account/src/core/json_read.h"

namespace vav_auth {

namespace {

// "devChange" arrives as a number or as a number written as text; text that is not a
// number reads as 0. Any other kind, or no value at all, cannot be read.
int readDevChange(const QJsonValue &value)
{
    // Text has to be caught first, as requiredInt below takes only numbers: "2" gives 2 and "abc"
    // gives 0, while null fails.
    if (value.isString())
        return json::intOrNumericText(value).value_or(0);
    return json::requiredInt(value, QStringLiteral("devChange"));
}

// The order of this list is the key order of toJsonText. A new field has to be added here and in
// fromJson, or it is lost when the application stores the record and reads it back.
json::OrderedFields fieldsOf(const VAVUserData &user)
{
    return {
        {QStringLiteral("Result"), user.Result},
        {QStringLiteral("userNo"), user.userNo},
        {QStringLiteral("birthYear"), user.birthYear},
        {QStringLiteral("birthMonth"), user.birthMonth},
        {QStringLiteral("birthDay"), user.birthDay},
        {QStringLiteral("gender"), user.gender},
        {QStringLiteral("userName"), user.userName},
        {QStringLiteral("dispName"), user.dispName},
        {QStringLiteral("certType"), user.certType},
        {QStringLiteral("phoneNo"), json::optionalValue(user.phoneNo)},
        {QStringLiteral("eMail"), user.eMail},
        {QStringLiteral("church"), json::optionalValue(user.church)},
        {QStringLiteral("userGrade"), user.userGrade},
        {QStringLiteral("permitStatus"), user.permitStatus},
        {QStringLiteral("userID"), user.userID},
        {QStringLiteral("resiZone"), user.resiZone},
        {QStringLiteral("userDeviceID"), user.userDeviceID},
        {QStringLiteral("devChange"), user.devChange},
        {QStringLiteral("favorite"), user.favorite},
    };
}

} // namespace

// Fills a local record key by key, so a failure part way leaves the caller without a half-read
// one. Values read with the "Or" helpers fall back to 0 or empty text, and phoneNo and church may
// stay absent.
VAVUserData VAVUserData::fromJson(const QJsonObject &object)
{
    using namespace json;
    const auto key = [](const char *name) { return QString::fromLatin1(name); };
    VAVUserData user;
    user.Result = stringOr(object.value(key("Result")), key("Result"), {});
    user.userNo = requiredInt(object.value(key("userNo")), key("userNo"));
    // The birth values may come under two spellings, such as "birthYear" and "birth_year"; toJson
    // writes only the first.
    user.birthYear = intOr(either(object, key("birthYear"), key("birth_year")), key("birthYear"), 0);
    user.birthMonth = intOr(either(object, key("birthMonth"), key("birth_month")), key("birthMonth"), 0);
    user.birthDay = intOr(either(object, key("birthDay"), key("birth_day")), key("birthDay"), 0);
    user.gender = intOr(object.value(key("gender")), key("gender"), 0);
    user.userName = requiredString(object.value(key("userName")), key("userName"));
    user.dispName = requiredString(object.value(key("dispName")), key("dispName"));
    user.certType = intOr(object.value(key("certType")), key("certType"), 0);
    user.phoneNo = optionalString(object.value(key("phoneNo")), key("phoneNo"));
    user.eMail = stringOr(object.value(key("eMail")), key("eMail"), {});
    user.church = optionalString(object.value(key("church")), key("church"));
    user.userGrade = requiredInt(object.value(key("userGrade")), key("userGrade"));
    user.permitStatus = requiredInt(object.value(key("permitStatus")), key("permitStatus"));
    user.userID = requiredString(object.value(key("userID")), key("userID"));
    user.resiZone = intOr(object.value(key("resiZone")), key("resiZone"), 0);
    // The device number is required, but "devID" is accepted in place of "userDeviceID".
    user.userDeviceID = requiredInt(either(object, key("userDeviceID"), key("devID")), key("userDeviceID"));
    user.devChange = readDevChange(object.value(key("devChange")));
    user.favorite = intOr(object.value(key("favorite")), key("favorite"), 0);
    return user;
}

QJsonObject VAVUserData::toJson() const
{
    QJsonObject object;
    // The list's order is lost here because QJsonObject sorts by key; use toJsonText where order
    // matters.
    for (const auto &[key, value] : fieldsOf(*this))
        object.insert(key, value);
    return object;
}

QByteArray VAVUserData::toJsonText() const
{
    return json::orderedText(fieldsOf(*this));
}

} // namespace vav_auth
