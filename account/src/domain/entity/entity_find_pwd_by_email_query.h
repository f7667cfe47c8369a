/*
 * Identifies the member for password recovery; userID later enters the reset query.
 */
#pragma once

#include <QString>

namespace vav_auth {

struct EntityFindPwdByEmailQuery
{
    QString userID;
    QString userName;
    QString userEmail;
};

} // namespace vav_auth
