#pragma once

#include "account/src/data/model/model_enums.h"

#include <QString>

namespace vav_auth {

// Whether an identity number belongs to an account.
struct EntityExistDIResponse
{
    DICheckResultEnum result = DICheckResultEnum::NeedParam;
    int userNo = 0;
    QString userID;
};

} // namespace vav_auth
