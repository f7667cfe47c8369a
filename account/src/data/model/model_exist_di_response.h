#pragma once

#include "account/src/domain/entity/entity_exist_di_response.h"

#include <QJsonObject>

namespace vav_auth {

struct ModelExistDIResponse : EntityExistDIResponse
{
    // "userNo" and "userID" are required; a missing or unknown "Result" reads as NeedParam.
    static ModelExistDIResponse fromJson(const QJsonObject &object);
};

} // namespace vav_auth
