/*
 * Forwards the application's calls into the account package; a manager holds nothing but a pointer
 * to the shared usecase instance, so creating or dropping one leaves the account state alone.
 */
#include "account/vav_auth.h"

#include "account/src/domain/usecase/usecase.h"
#include "account/src/presentation/view/page_login.h"

#include <QWidget>

namespace vav_auth {

VAVAuthManager::VAVAuthManager()
    : m_usecase(&VAVAuthUsecase::instance())
{
}

std::unique_ptr<QWidget> VAVAuthManager::loginPage(std::function<void()> callback)
{
    return std::make_unique<LoginPage>(std::move(callback));
}

std::unique_ptr<QWidget> VAVAuthManager::modifyPage()
{
    throw PageNotAvailable(QStringLiteral("ModifyPage"));
}

QCoro::Task<VAVUserData> VAVAuthManager::userInfoCheck(EntityInfoCheckEssential essential)
{
    return m_usecase->userInfoCheck(std::move(essential));
}

} // namespace vav_auth
