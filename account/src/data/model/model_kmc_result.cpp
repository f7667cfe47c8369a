/*
 * Reads one flat JSON object into a result record, five whole numbers first and then five texts.
 */
#include "account/src/data/model/model_kmc_result.h"

#include "account/src/core/json_read.h"

namespace vav_auth {

ModelKmcResult ModelKmcResult::fromJson(const QJsonObject &object)
{
    const auto key = [](const char *name) { return QString::fromLatin1(name); };
    // The readers capture by reference, which holds because they are used only within this call.
    const auto text = [&](const char *name) { return json::requiredString(object.value(key(name)), key(name)); };
    const auto number = [&](const char *name) { return json::requiredInt(object.value(key(name)), key(name)); };
    ModelKmcResult result;
    result.userNo = number("userNo");
    result.birthYear = number("birthYear");
    result.birthMonth = number("birthMonth");
    result.birthDay = number("birthDay");
    result.gender = number("gender");
    result.carrier = text("carrier");
    result.userName = text("userName");
    result.phoneNo = text("phoneNo");
    result.userDI = text("userDI");
    result.userCI = text("userCI");
    // Reached only when all ten reads succeeded; a read that throws leaves earlier, so no
    // half-filled record is returned.
    return result;
}

} // namespace vav_auth
