#include "account/vav_auth.h"

#include "account/src/domain/usecase/usecase.h"

#include <QWidget>

namespace vav_auth {

VAVAuthManager::VAVAuthManager()
    : m_usecase(&VAVAuthUsecase::instance())
{
}

std::unique_ptr<QWidget> VAVAuthManager::loginPage(std::function<void()> callback)
{
    Q_UNUSED(callback);
    throw PageNotAvailable(QStringLiteral("LoginPage"));
}

std::unique_ptr<QWidget> VAVAuthManager::modifyPage()
{
    throw PageNotAvailable(QStringLiteral("ModifyPage"));
}

QCoro::Task<VAVUserData> VAVAuthManager::userInfoCheck(EntityInfoCheckEssential essential)
{
    co_return co_await m_usecase->userInfoCheck(std::move(essential));
}

} // namespace vav_auth
