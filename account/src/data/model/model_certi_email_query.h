/*
 * Extends the entity with its request parameters; the explicit constructor keeps an entity from
 * turning into a model unnoticed.
 */
#pragma once

#include "account/src/core/api_base.h"
#include "account/src/domain/entity/entity_certi_email_query.h"

namespace vav_auth {

struct ModelCertiEmailQuery : EntityCertiEmailQuery
{
    explicit ModelCertiEmailQuery(EntityCertiEmailQuery entity)
        : EntityCertiEmailQuery(std::move(entity))
    {
    }
    Params toJson() const;
};

} // namespace vav_auth
