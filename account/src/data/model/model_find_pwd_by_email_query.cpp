/*
 * Lists the member's ID, name and email as request parameters under the field names.
 */
#include "account/src/data/model/model_find_pwd_by_email_query.h"

namespace vav_auth {

Params ModelFindPwdByEmailQuery::toJson() const
{
    return {{QStringLiteral("userID"), userID}, {QStringLiteral("userName"), userName}, {QStringLiteral("userEmail"), userEmail}};
}

} // namespace vav_auth
