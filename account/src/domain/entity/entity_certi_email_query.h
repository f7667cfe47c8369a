/*
 * Holds what a certification mail request needs: member, app code, address.
 */
#pragma once

#include <QString>

namespace vav_auth {

struct EntityCertiEmailQuery
{
    int userNo = 0;
    int appType = 0;
    QString email;
};

} // namespace vav_auth
