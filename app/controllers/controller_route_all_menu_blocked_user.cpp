#include "app/controllers/controller_route_all_menu_blocked_user.h"

#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_my_data.h"
#include "app/utils/logger.h"
#include "toolkit/app_context.h"

#include <exception>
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

QCoro::Task<void> RouteAllMenuBlockedUserController::unblock(int hideUserNo)
{
    try {
        auto removing = m_myData.removeBlockedUser(hideUserNo);
        co_await std::move(removing);
    } catch (const std::exception &error) {
        // No reply: the listener stays blocked, as after a refusal.
        Logger::warning(QStringLiteral("RouteAllMenuBlockedUser"),
                        QStringLiteral("unblocking %1 got no reply: %2").arg(hideUserNo).arg(QString::fromUtf8(error.what())));
    }
}
