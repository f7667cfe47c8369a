/*
 * Extends the lookup entity with its request parameters, moving the entity given by value into the
 * base.
 */
#pragma once

#include "account/src/core/api_base.h"
#include "account/src/domain/entity/entity_ip_check_query.h"

namespace vav_auth {

struct ModelIPCheckQuery : EntityIPCheckQuery
{
    explicit ModelIPCheckQuery(EntityIPCheckQuery entity)
        : EntityIPCheckQuery(std::move(entity))
    {
    }
    Params toJson() const;
};

} // namespace vav_auth
