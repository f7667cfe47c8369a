/*
 * Copies a login entity into a model and lists ten request parameters from it.
 */
#include "account/src/data/model/model_login_query_full.h"

namespace vav_auth {

ModelLoginQueryFull ModelLoginQueryFull::fromEntity(const EntityLoginQueryFull &entity)
{
    ModelLoginQueryFull model;
    // The cast makes the base part the target, since the model declares no assignment from an
    // entity.
    static_cast<EntityLoginQueryFull &>(model) = entity;
    return model;
}

Params ModelLoginQueryFull::toJson() const
{
    // Empty texts are listed as well, unlike in ModelModifyQuery, which leaves them out.
    return {
        {QStringLiteral("userNo"), userNo},
        {QStringLiteral("userID"), userID},
        {QStringLiteral("userPWD"), userPWD},
        {QStringLiteral("devID"), devID},
        {QStringLiteral("FCMToken"), FCMToken},
        {QStringLiteral("osVer"), osVer},
        {QStringLiteral("appType"), reqAppType},
        {QStringLiteral("appVer"), appVer},
        {QStringLiteral("deviceType"), deviceType},
        {QStringLiteral("deviceName"), deviceName},
    };
}

} // namespace vav_auth
