#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class SignInService;

// Before an action that needs an account: true at once when a member is signed in;
// otherwise asks on the root navigator whether to log in and, on "확인", opens the login
// page there and signs in with the record it returns. Answers whether a member is signed
// in at the end.
QCoro::Task<bool> showLoginCheckDialog(QPointer<QWidget> context, SignInService *signIn);
