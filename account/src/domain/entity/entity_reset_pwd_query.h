#pragma once

#include <QString>

namespace vav_auth {

struct EntityResetPwdQuery
{
    int userNo = 0;
    QString userID;
    QString userPWD; // the new password, empty until it is typed
};

} // namespace vav_auth
