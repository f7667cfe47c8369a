#pragma once

#include "app/managers/sign_in_service.h"

#include <QLabel>
#include <QVariant>

namespace testing_support {

// A sign-in service whose state the test sets; its login page is a bare label and signing in
// with any record succeeds.
class FakeSignIn : public SignInService
{
public:
    bool signedIn = true;
    int loginPages = 0;

    bool isSignin() const override { return signedIn; }
    bool isSignOut() const override { return !signedIn; }
    QWidget *loginPage() override
    {
        ++loginPages;
        return new QLabel(QStringLiteral("login page"));
    }
    QString resultOf(const QVariant &record) const override { return record.toMap().value(QStringLiteral("Result")).toString(); }
    QCoro::Task<void> signIn(QVariant) override
    {
        signedIn = true;
        co_return;
    }
};

} // namespace testing_support
