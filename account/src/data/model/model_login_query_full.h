#pragma once

#include "account/src/core/api_base.h"
#include "account/src/domain/entity/entity_login_query_full.h"

namespace vav_auth {

struct ModelLoginQueryFull : EntityLoginQueryFull
{
    static ModelLoginQueryFull fromEntity(const EntityLoginQueryFull &entity);
    // The login form; the app code goes under "appType".
    Params toJson() const;
};

} // namespace vav_auth
