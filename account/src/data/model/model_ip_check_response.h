#pragma once

#include "account/src/domain/entity/entity_ip_check_response.h"

#include <QJsonObject>

namespace vav_auth {

struct ModelIPCheckResponse : EntityIPCheckResponse
{
    // All four keys are required texts.
    static ModelIPCheckResponse fromJson(const QJsonObject &object);
};

} // namespace vav_auth
