/*
 * Runs the menu's account actions as coroutines that complete after the sign-in service's or
 * AuthManager's own task has; both services are held by plain pointer, so they must outlive the
 * controller.
 */
#include "app/controllers/controller_route_all_menu.h"

#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/sign_in_service.h"
#include "toolkit/app_context.h"

#include <QWidget>

RouteAllMenuController::RouteAllMenuController(const toolkit::AppContext &context)
    : m_myData(&context.get<MyDataManager>())
    , m_signIn(&context.get<SignInService>())
{
}

QCoro::Task<void> RouteAllMenuController::modifyMemberData(PagePusher pushPage)
{
    auto modifying = AuthManager::modify(std::move(pushPage), *m_myData);
    co_await std::move(modifying);
}

QCoro::Task<bool> RouteAllMenuController::signIn(QVariant record)
{
    SignInService *members = m_signIn;
    // A record with any result other than "SUC" answers false here, before a sign-in is started.
    if (members->resultOf(record) != QLatin1String("SUC"))
        co_return false;
    auto signingIn = members->signIn(record);
    co_await std::move(signingIn);
    co_return true;
}

QCoro::Task<void> RouteAllMenuController::signOut()
{
    auto signingOut = AuthManager::signOut(*m_myData);
    co_await std::move(signingOut);
}
