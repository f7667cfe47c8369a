#pragma once

#include "account/src/domain/entity/vav_user_data.h"

#include <QJsonObject>

namespace vav_auth {

// The member record as the member service sends it. Its reading is stricter than the
// stored record's: every key but the phone number and the church is required.
struct ModelUserResponse : VAVUserData
{
    static ModelUserResponse fromJson(const QJsonObject &object);
    VAVUserData translate() const;
};

} // namespace vav_auth
