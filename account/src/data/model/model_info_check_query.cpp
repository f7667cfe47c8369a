/*
 * Copies an info-check entity into a model and lists its values as request parameters.
 */
#include "account/src/data/model/model_info_check_query.h"

namespace vav_auth {

ModelInfoCheckQuery ModelInfoCheckQuery::fromEntity(const EntityInfoCheckQueryFull &entity)
{
    ModelInfoCheckQuery model;
    // Assigning through the base reference copies the entity part whole. A field added to the
    // entity is copied without a change here, but toJson() must name it before it is sent.
    static_cast<EntityInfoCheckQueryFull &>(model) = entity;
    return model;
}

Params ModelInfoCheckQuery::toJson() const
{
    return {
        {QStringLiteral("regApp"), regApp},
        {QStringLiteral("userNo_PC"), userNoPC ? ParamValue(*userNoPC) : ParamValue()},
        {QStringLiteral("deviceType"), deviceType},
        {QStringLiteral("osVer"), osVer},
        {QStringLiteral("appVer"), appVer},
        {QStringLiteral("devID"), devID},
        {QStringLiteral("FCMToken"), FCMToken},
        {QStringLiteral("reqAppType"), reqAppType},
        {QStringLiteral("deviceName"), deviceName},
    };
}

} // namespace vav_auth
