/*
 * Lists the member's number, ID and password as request parameters.
 */
#include "account/src/data/model/model_reset_pwd_query.h"

namespace vav_auth {

Params ModelResetPwdQuery::toJson() const
{
    return {{QStringLiteral("userNo"), userNo}, {QStringLiteral("userID"), userID}, {QStringLiteral("userPWD"), userPWD}};
}

} // namespace vav_auth
