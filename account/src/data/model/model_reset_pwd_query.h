/*
 * Extends the password-reset entity with its request parameters, moving the given entity into the
 * base.
 */
#pragma once

#include "account/src/core/api_base.h"
#include "account/src/domain/entity/entity_reset_pwd_query.h"

namespace vav_auth {

struct ModelResetPwdQuery : EntityResetPwdQuery
{
    explicit ModelResetPwdQuery(EntityResetPwdQuery entity)
        : EntityResetPwdQuery(std::move(entity))
    {
    }
    Params toJson() const;
};

} // namespace vav_auth
