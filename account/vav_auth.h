#pragma once

#include "account/src/core/api_exception.h"
#include "account/src/domain/entity/entity_info_check_essential.h"
#include "account/src/domain/entity/vav_user_data.h"

#include <QCoroTask>

#include <functional>
#include <memory>

class QWidget;

namespace vav_auth {

class VAVAuthUsecase;

// What the application uses of the account package. Create one whenever needed and drop it;
// every facade shares the one account state.
class VAVAuthManager
{
public:
    VAVAuthManager();

    // The login page, to be pushed as a page route on the root navigator; its route's result
    // is the member record (a VAVUserData) of a successful login, nothing otherwise.
    std::unique_ptr<QWidget> loginPage(std::function<void()> callback);
    // The member-data page in modification mode; its route's result is the changed record.
    // Not part of this build yet: throws PageNotAvailable.
    std::unique_ptr<QWidget> modifyPage();

    // The start-up user check.
    QCoro::Task<VAVUserData> userInfoCheck(EntityInfoCheckEssential essential);

private:
    VAVAuthUsecase *m_usecase;
};

} // namespace vav_auth
