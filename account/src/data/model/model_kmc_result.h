#pragma once

#include "account/src/domain/entity/entity_kmc_response.h"

#include <QJsonObject>

namespace vav_auth {

struct ModelKmcResult : EntityKmcResponse
{
    // Every one of the ten keys is required, with its kind.
    static ModelKmcResult fromJson(const QJsonObject &object);
};

} // namespace vav_auth
