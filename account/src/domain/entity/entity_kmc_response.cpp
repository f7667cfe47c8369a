/*
 * Turns a phone verification into a JSON object, which updateUserDI attaches to its reply under
 * "entityKmc". QJsonObject sorts its keys, so the order written here does not survive.
 */
#include "account/src/domain/entity/entity_kmc_response.h"

namespace vav_auth {

QJsonObject EntityKmcResponse::toJson() const
{
    return QJsonObject{
        {QStringLiteral("userNo"), userNo},
        {QStringLiteral("birthYear"), birthYear},
        {QStringLiteral("birthMonth"), birthMonth},
        {QStringLiteral("birthDay"), birthDay},
        {QStringLiteral("gender"), gender},
        {QStringLiteral("carrier"), carrier},
        {QStringLiteral("userName"), userName},
        {QStringLiteral("phoneNo"), phoneNo},
        {QStringLiteral("userDI"), userDI},
        {QStringLiteral("userCI"), userCI},
    };
}

} // namespace vav_auth
