/*
 * Formats an address lookup's answer as labelled lines, which the domestic check writes to the
 * log.
 */
#include "account/src/domain/entity/entity_ip_check_response.h"

namespace vav_auth {

QString EntityIPCheckResponse::toString() const
{
    return QStringLiteral("[EntityIPCheckResponse]\n  query : ") + query + QStringLiteral("\n  queryType : ") + queryType
           + QStringLiteral("\n  registry : ") + registry + QStringLiteral("\n  countryCode : ") + countryCode;
}

} // namespace vav_auth
