#pragma once

#include <QCoroTask>
#include <QString>
#include <QVariant>

class QWidget;

// What the screens need of the signed-in member: the two sign-in flags, the login page and
// signing in with the record it returns. The signed-in-user service implements it over
// AuthManager and the account package; tests give a fake.
class SignInService
{
public:
    virtual ~SignInService() = default;

    virtual bool isSignin() const = 0;
    virtual bool isSignOut() const = 0;

    // The account package's login page, handed the preferences update as its callback. Its
    // route closes with the member record (held in the QVariant) or with nothing.
    virtual QWidget *loginPage() = 0;
    // The "Result" text of a record the login page closed with; "" for nothing.
    virtual QString resultOf(const QVariant &record) const = 0;
    // Signs in with a record whose result is "SUC".
    virtual QCoro::Task<void> signIn(QVariant record) = 0;
};
