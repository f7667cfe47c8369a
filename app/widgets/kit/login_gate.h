#pragma once

#include <QCoroTask>
#include <QPointer>

class QWidget;
class SignInService;

// Actions that need an account ask a signed-out listener "로그인이 필요합니다.\n
// 로그인하시겠습니까?" first, in one of two ways.
class LoginGate
{
public:
    LoginGate() = delete;

    // Ask, log in, go on: true when a member is signed in afterwards (at once when one was).
    static QCoro::Task<bool> goOn(QPointer<QWidget> context, SignInService *signIn);
    // Ask, log in, stop (a writing sheet): true only when a member was signed in already;
    // otherwise the question (and the login it may open), then false: the action is not
    // repeated.
    static QCoro::Task<bool> orStop(QPointer<QWidget> context, SignInService *signIn);
};
