/*
 * Builds the parameters for a change of member data step by step, so that a field with nothing to
 * change adds none. The user number, user ID and app type are added in every case.
 */
#include "account/src/data/model/model_modify_query.h"

namespace vav_auth {

ModelModifyQuery ModelModifyQuery::fromEntity(const EntityModifyQuery &entity)
{
    ModelModifyQuery model;
    static_cast<EntityModifyQuery &>(model) = entity;
    return model;
}

Params ModelModifyQuery::toJson() const
{
    Params params{{QStringLiteral("userNo"), userNo}, {QStringLiteral("userID"), userID}};
    const auto addText = [&params](const char *name, const QString &value) {
        // An empty text counts as unchanged, so this form cannot ask for a text to be cleared.
        if (!value.isEmpty())
            params.append({QString::fromLatin1(name), value});
    };
    // Tests for presence, not for the value: an optional number holding 0 is still sent.
    const auto addOptional = [&params](const char *name, const auto &value) {
        if (value)
            params.append({QString::fromLatin1(name), ParamValue(*value)});
    };
    addText("userPWD", userPWD);
    addText("dispName", dispName);
    addText("church", church);
    addOptional("resiZone", resiZone);
    // With another certType these six fields are dropped even when they hold values.
    if (certType == 1) {
        addOptional("userName", userName);
        addOptional("phoneNo", phoneNo);
        addOptional("birthYear", birthYear);
        addOptional("birthMonth", birthMonth);
        addOptional("birthDay", birthDay);
        addOptional("gender", gender);
    }
    addText("eMail", eMail);
    params.append({QStringLiteral("reqAppType"), reqAppType});
    return params;
}

} // namespace vav_auth
