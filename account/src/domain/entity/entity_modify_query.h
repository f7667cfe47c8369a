#pragma once

#include <QString>

#include <optional>

namespace vav_auth {

// A change of member data. An empty text leaves that value unchanged on the server.
struct EntityModifyQuery
{
    int userNo = 0;
    QString userID;
    int reqAppType = 0;
    QString userPWD;
    QString dispName;
    std::optional<int> resiZone;
    QString eMail;
    QString church;
    std::optional<QString> userName;
    std::optional<QString> phoneNo;
    int certType = 0; // 1 domestic, 2 abroad
    std::optional<int> birthYear;
    std::optional<int> birthMonth;
    std::optional<int> birthDay;
    std::optional<int> gender;
};

} // namespace vav_auth
