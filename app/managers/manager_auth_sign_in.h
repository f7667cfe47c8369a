#pragma once

#include "account/src/domain/entity/vav_user_data.h"
#include "app/managers/sign_in_service.h"

class MyDataManager;

// The screens' sign-in service over AuthManager and the account package's login page. A
// login page closes with the member record held in its QVariant. Signing in reloads the
// given personal data for the member.
class AuthSignInService final : public SignInService
{
public:
    explicit AuthSignInService(MyDataManager &myData)
        : m_myData(myData)
    {
    }

    bool isSignin() const override;
    bool isSignOut() const override;
    QWidget *loginPage() override;
    QString resultOf(const QVariant &record) const override;
    QCoro::Task<void> signIn(QVariant record) override;

private:
    MyDataManager &m_myData;
};
