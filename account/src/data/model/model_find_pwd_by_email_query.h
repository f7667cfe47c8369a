/*
 * Extends the entity with its request parameters; the entity is taken by value and moved into the
 * base part.
 */
#pragma once

#include "account/src/core/api_base.h"
#include "account/src/domain/entity/entity_find_pwd_by_email_query.h"

namespace vav_auth {

struct ModelFindPwdByEmailQuery : EntityFindPwdByEmailQuery
{
    explicit ModelFindPwdByEmailQuery(EntityFindPwdByEmailQuery entity)
        : EntityFindPwdByEmailQuery(std::move(entity))
    {
    }
    Params toJson() const;
};

} // namespace vav_auth
