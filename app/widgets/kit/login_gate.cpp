/*
 * Both ways show the same login dialog: goOn passes its answer on, while orStop drops it and
 * returns false even after a successful login.
 */
#include "app/widgets/kit/login_gate.h"

#include "app/managers/sign_in_service.h"
#include "app/widgets/dialogs/dialog_login_check.h"

QCoro::Task<bool> LoginGate::goOn(QPointer<QWidget> context, SignInService *signIn)
{
    auto asking = showLoginCheckDialog(context, signIn);
    co_return co_await std::move(asking);
}

QCoro::Task<bool> LoginGate::orStop(QPointer<QWidget> context, SignInService *signIn)
{
    if (signIn->isSignin())
        co_return true;
    auto asking = showLoginCheckDialog(context, signIn);
    co_await std::move(asking);
    co_return false;
}
