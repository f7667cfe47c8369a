/*
 * Turns a member record sent by the service into the account package's user data. fromJson() fills
 * the fields through small readers, four of which go by two key spellings, and translate() then
 * reduces the model to its base type.
 */
#include "account/src/data/model/model_user_response.h"

#include "account/src/core/json_read.h"

namespace vav_auth {

ModelUserResponse ModelUserResponse::fromJson(const QJsonObject &object)
{
    using namespace json;
    const auto key = [](const char *name) { return QString::fromLatin1(name); };
    const auto text = [&](const char *name) { return requiredString(object.value(key(name)), key(name)); };
    const auto number = [&](const char *name) { return requiredInt(object.value(key(name)), key(name)); };
    // Reads a number that may stand under either of two keys. The first key is the one named to
    // requiredInt(), whichever of them held the value.
    const auto numberOr = [&](const char *name, const char *fallback) {
        return requiredInt(either(object, key(name), key(fallback)), key(name));
    };

    ModelUserResponse user;
    user.Result = text("Result");
    user.userNo = number("userNo");
    user.birthYear = numberOr("birthYear", "birth_year");
    user.birthMonth = numberOr("birthMonth", "birth_month");
    user.birthDay = numberOr("birthDay", "birth_day");
    user.gender = number("gender");
    user.userName = text("userName");
    user.dispName = text("dispName");
    user.certType = number("certType");
    user.phoneNo = optionalString(object.value(key("phoneNo")), key("phoneNo"));
    user.eMail = text("eMail");
    user.church = optionalString(object.value(key("church")), key("church"));
    user.userGrade = number("userGrade");
    user.permitStatus = number("permitStatus");
    user.userID = text("userID");
    user.resiZone = numberOr("resiZone", "regiZone");
    user.userDeviceID = number("userDeviceID");
    // Not taken from the reply: each record read here starts with 0.
    user.devChange = 0;
    user.favorite = number("favorite");
    return user;
}

VAVUserData ModelUserResponse::translate() const
{
    // Copies out the base part, so the caller gets a plain VAVUserData that no longer depends on
    // this model.
    return static_cast<const VAVUserData &>(*this);
}

} // namespace vav_auth
