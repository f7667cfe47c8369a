#include "app/controllers/controller_route_preferences.h"

#include "app/desktop/desktop_window_opacity_manager.h"
#include "app/managers/manager_alarm.h"
#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_station.h"

RoutePreferencesController::RoutePreferencesController(StationManager &stations, AppSettingManager &settings)
    : m_stations(stations)
    , m_settings(settings)
{
}

int RoutePreferencesController::startChannel() const
{
    return m_stations.userChannelIndex();
}

void RoutePreferencesController::setStartChannel(int index)
{
    m_stations.setUserChannelIndex(index);
}

bool RoutePreferencesController::keyboardShortcuts() const
{
    return m_settings.accessibilityShortcut();
}

void RoutePreferencesController::setKeyboardShortcuts(bool on)
{
    m_settings.setAccessibilityShortcut(on);
}

double RoutePreferencesController::windowOpacity() const
{
    return AppSettingManager::windowOpacity;
}

DesktopWindowOpacityManager *RoutePreferencesController::makeOpacityManager(QObject *parent) const
{
    return new DesktopWindowOpacityManager(m_settings, parent);
}

const ModelStopper &RoutePreferencesController::stopper() const
{
    return AlarmManager::stopper();
}

QCoro::Task<void> RoutePreferencesController::enableStopper(bool enabled)
{
    auto enabling = AlarmManager::enableStopper(enabled);
    co_await std::move(enabling);
}

QCoro::Task<void> RoutePreferencesController::applyStopper(ModelStopper edited)
{
    AlarmManager::stopper() = std::move(edited);
    auto setting = AlarmManager::setStopperTime();
    co_await std::move(setting);
}
