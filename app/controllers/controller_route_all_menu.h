#pragma once

#include <QCoroTask>
#include <QVariant>

#include <functional>
#include <memory>

class MyDataManager;
class QWidget;
class SignInService;

namespace toolkit {
class AppContext;
}

// The all-menu's account rows: the member-data change, signing in with the record the login
// page closed with, and signing out.
class RouteAllMenuController
{
public:
    // Pushes a page onto the caller's navigator and completes with the value its route is
    // popped with: a member record or nothing.
    using PagePusher = std::function<QCoro::Task<QVariant>(std::unique_ptr<QWidget> page)>;

    // Reads the personal data and the sign-in service from context.
    explicit RouteAllMenuController(const toolkit::AppContext &context);

    // Opens the member-data change page with pushPage and applies the record it closes with.
    QCoro::Task<void> modifyMemberData(PagePusher pushPage);
    // Signs in with the login page's record when its result is "SUC"; true when it did.
    QCoro::Task<bool> signIn(QVariant record);
    QCoro::Task<void> signOut();

private:
    MyDataManager *m_myData;
    SignInService *m_signIn;
};
