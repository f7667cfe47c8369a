/*
 * Passes each preference straight to the manager that owns it and keeps no copy, so getters show
 * changes made elsewhere. Its own work is converting opacity between a fraction and a whole slider
 * position, and ordering the steps when an edited sleep timer is applied.
 */
#include "app/controllers/controller_route_preferences.h"

#include "app/desktop/desktop_window_opacity_manager.h"
#include "app/managers/manager_alarm.h"
#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_station.h"

#include <QLocale>

#include <cmath>

namespace {

int positionOf(double opacity)
{
    // Rounds instead of truncating: 0.29 * 100 is slightly below 29 in floating point, and a plain
    // cast would give 28.
    return static_cast<int>(std::lround(opacity * RoutePreferencesController::kOpacityScale));
}

} // namespace

RoutePreferencesController::RoutePreferencesController(StationManager &stations, AppSettingManager &settings, QObject *parent)
    : ChangeNotifier(parent)
    , m_stations(stations)
    , m_settings(settings)
    , m_opacity(new DesktopWindowOpacityManager(settings, this))
{
    m_opacity->initialize();
}

RoutePreferencesController::~RoutePreferencesController() = default;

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

int RoutePreferencesController::opacityMinimum()
{
    return positionOf(DesktopWindowOpacityManager::kMin);
}

int RoutePreferencesController::opacityMaximum()
{
    return positionOf(DesktopWindowOpacityManager::kMax);
}

int RoutePreferencesController::opacityPosition() const
{
    return positionOf(AppSettingManager::windowOpacity);
}

void RoutePreferencesController::moveOpacity(int position)
{
    // Compares whole positions, which stops a feedback loop: an opacity of 0.8 puts the slider at
    // 80, and the slider reporting 80 writes nothing back. Moving it to 85 sets 0.85.
    if (position != opacityPosition())
        m_opacity->setWindowOpacity(static_cast<double>(position) / kOpacityScale);
}

const ModelStopper &RoutePreferencesController::stopper() const
{
    return AlarmManager::stopper();
}

QString RoutePreferencesController::stopTimeLabel(const std::optional<QTime> &time)
{
    if (!time)
        return QStringLiteral("시각 설정");
    return QLocale().toString(*time, QLocale::ShortFormat);
}

QCoro::Task<void> RoutePreferencesController::enableStopper(bool enabled)
{
    // Nothing of the controller is used here or after the await, so it may be destroyed while the
    // call runs.
    auto enabling = AlarmManager::enableStopper(enabled);
    co_await std::move(enabling);
}

QCoro::Task<void> RoutePreferencesController::applyStopper(ModelStopper edited)
{
    // The order matters: the shared record is replaced first, so listeners told next read the new
    // values through stopper(), and setStopperTime(), which takes no argument, is called with the
    // record in place. Notifying before the await also means no member is needed after it.
    AlarmManager::stopper() = std::move(edited);
    notifyListeners();
    auto setting = AlarmManager::setStopperTime();
    co_await std::move(setting);
}
