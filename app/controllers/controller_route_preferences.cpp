#include "app/controllers/controller_route_preferences.h"

#include "app/managers/manager_alarm.h"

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
