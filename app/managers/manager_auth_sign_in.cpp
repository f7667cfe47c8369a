/*
 * Answers the screens' sign-in questions from AuthManager's static state and gets the login page
 * from the account package. The page's result travels as a QVariant, which resultOf reads and
 * signIn passes on with the personal data.
 */
#include "app/managers/manager_auth_sign_in.h"

#include "account/vav_auth.h"
#include "app/managers/manager_auth.h"
#include "app/utils/logger.h"

#include <QWidget>

bool AuthSignInService::isSignin() const
{
    return AuthManager::isSignin();
}

bool AuthSignInService::isSignOut() const
{
    return AuthManager::isSignOut();
}

QWidget *AuthSignInService::loginPage()
{
    try {
        return vav_auth::VAVAuthManager().loginPage([] { AuthManager::updatePrefs(); }).release();
    } catch (const std::exception &e) {
        // The route still needs a page; an empty one closes with nothing.
        Logger::error("AuthSignInService", QStringLiteral("login page unavailable: ") + QString::fromUtf8(e.what()));
        return new QWidget;
    }
}

QString AuthSignInService::resultOf(const QVariant &record) const
{
    return record.canConvert<vav_auth::VAVUserData>() ? record.value<vav_auth::VAVUserData>().Result : QString();
}

// The record is taken by value, so it stays alive in the coroutine while the sign-in is awaited.
QCoro::Task<void> AuthSignInService::signIn(QVariant record)
{
    if (!record.canConvert<vav_auth::VAVUserData>())
        co_return;
    auto signingIn = AuthManager::signIn(record.value<vav_auth::VAVUserData>(), m_myData);
    co_await std::move(signingIn);
}
