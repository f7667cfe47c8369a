/*
 * Lists the query's user number, app type and email as named request parameters.
 */
#include "account/src/data/model/model_certi_email_query.h"

namespace vav_auth {

Params ModelCertiEmailQuery::toJson() const
{
    return {{QStringLiteral("userNo"), userNo}, {QStringLiteral("appType"), appType}, {QStringLiteral("email"), email}};
}

} // namespace vav_auth
