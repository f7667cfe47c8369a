#include "app/widgets/kit/login_gate.h"

#include "app/managers/manager_auth_sign_in.h"
#include "app/managers/sign_in_service.h"
#include "app/widgets/dialogs/dialog_login_check.h"

SignInService *LoginGate::service(SignInService *given)
{
    static AuthSignInService account;
    return given ? given : &account;
}

QCoro::Task<bool> LoginGate::goOn(QPointer<QWidget> context, SignInService *signIn)
{
    auto asking = showLoginCheckDialog(context, service(signIn));
    co_return co_await std::move(asking);
}

QCoro::Task<bool> LoginGate::orStop(QPointer<QWidget> context, SignInService *signIn)
{
    SignInService *members = service(signIn);
    if (members->isSignin())
        co_return true;
    auto asking = showLoginCheckDialog(context, members);
    co_await std::move(asking);
    co_return false;
}
