#pragma once

#include "account/src/core/api_base.h"
#include "account/src/domain/entity/entity_modify_query.h"

namespace vav_auth {

struct ModelModifyQuery : EntityModifyQuery
{
    static ModelModifyQuery fromEntity(const EntityModifyQuery &entity);
    // Only the values to change: empty texts and absent values are left out, the identity
    // fields are sent only for a member certified at home, and certType never.
    Params toJson() const;
};

} // namespace vav_auth
