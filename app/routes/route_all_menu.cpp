#include "app/routes/route_all_menu.h"

#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_goto.h"
#include "app/managers/manager_navigator.h"
#include "app/managers/manager_station.h"
#include "app/managers/route_main_controller_interface.h"
#include "app/managers/route_onair_controller_interface.h"
#include "app/widgets/panels/panel_simple_mode.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"

#include <QPushButton>
#include <QVBoxLayout>

RouteAllMenu::RouteAllMenu(QWidget *parent)
    : RoutePlaceholder(QStringLiteral("전체"), parent)
    , m_simpleMode(new QPushButton(QStringLiteral("간편모드")))
{
    m_simpleMode->setObjectName(QStringLiteral("allMenuSimpleMode"));
    m_simpleMode->setCursor(Qt::PointingHandCursor);
    if (auto *column = qobject_cast<QVBoxLayout *>(layout()))
        column->insertWidget(column->count() - 1, m_simpleMode, 0, Qt::AlignHCenter);
    connect(m_simpleMode, &QPushButton::clicked, this, &RouteAllMenu::onSimpleMode);
}

void RouteAllMenu::onSimpleMode()
{
    NavigatorManager *manager = NavigatorManager::of(this);
    if (!manager)
        return;
    RootProviders &providers = manager->providers();
    GotoManager &links = providers.gotoManager();
    const int channel = providers.stationManager().currentChannelIndex();
    AppSettingManager &settings = providers.appSettingManager();
    // The main screen shows its on-air tab on the current channel under simple mode.
    if (IRouteMainController *main = links.routeMainController())
        main->switchRoute(this, 2);
    if (IRouteOnairController *onair = links.routeOnairController())
        onair->moveTabController(channel);
    toolkit::fireAndForget(PanelSimpleMode::enter(settings, platform::windowManager()), QStringLiteral("RouteAllMenu"));
}
