#include "app/controllers/controller_route_all_menu_blocked_user.h"

#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_my_data.h"
#include "app/utils/logger.h"
#include "toolkit/app_context.h"

#include <utility>

RouteAllMenuBlockedUserController::RouteAllMenuBlockedUserController(const toolkit::AppContext &context, QObject *parent)
    : ChangeNotifier(parent)
    , m_myData(context.get<MyDataManager>())
    , m_settings(context.get<AppSettingManager>())
{
}

RouteAllMenuBlockedUserController::~RouteAllMenuBlockedUserController() = default;

QCoro::Task<bool> RouteAllMenuBlockedUserController::hideUser()
{
    return m_settings.hideUser();
}

QCoro::Task<void> RouteAllMenuBlockedUserController::setHideUser(bool value)
{
    return m_settings.setHideUser(value);
}

QCoro::Task<WriteResult> RouteAllMenuBlockedUserController::unblock(int hideUserNo)
{
    auto removing = m_myData.removeBlockedUser(hideUserNo);
    const WriteResult shown = co_await std::move(removing);
    if (!shown.done())
        Logger::warning(QStringLiteral("RouteAllMenuBlockedUser"),
                        QStringLiteral("%1 is not unblocked (%2) %3").arg(hideUserNo).arg(int(shown.outcome)).arg(shown.reason));
    co_return shown;
}
