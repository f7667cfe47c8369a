#pragma once

#include "account/src/core/api_base.h"
#include "account/src/domain/entity/entity_info_check_query_full.h"

namespace vav_auth {

struct ModelInfoCheckQuery : EntityInfoCheckQueryFull
{
    static ModelInfoCheckQuery fromEntity(const EntityInfoCheckQueryFull &entity);
    // The user-check form; "userNo_PC" has no value (and is not sent) without a stored member.
    Params toJson() const;
};

} // namespace vav_auth
