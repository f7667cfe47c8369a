#pragma once

#include <QString>

#include <optional>

namespace vav_auth {

// What the application passes to the start-up user check.
struct EntityInfoCheckEssential
{
    int reqAppType = 0;
    int appVer = 0;
    QString FCMToken;
    int devID = 0;
    bool isReview = false;       // kept by the account state, never sent
    std::optional<int> userNoPC; // the member number stored on this PC
};

} // namespace vav_auth
