/*
 * Mirrors the settings store's window opacity in a copy of its own and notifies listeners when
 * that copy is refreshed. The setters never touch the copy: they write to the store, whose changed
 * signal brings the new value back through onSettingsChanged().
 */
#include "app/desktop/desktop_window_opacity_manager.h"

#include "app/managers/manager_app_setting.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

constexpr auto kTag = "DesktopWindowOpacityManager";

} // namespace

DesktopWindowOpacityManager::DesktopWindowOpacityManager(AppSettingManager &settings, QObject *parent)
    : ChangeNotifier(parent)
    , m_settings(settings)
{
}

void DesktopWindowOpacityManager::initialize()
{
    QPointer<DesktopWindowOpacityManager> self(this);
    m_load = platform::scheduler().singleShot(
        0,
        [self] {
            if (!self)
                return;
            // The manager comes in as a parameter because a coroutine keeps its parameters, while
            // a capture would be gone once this lambda ends. It is tested again after the wait,
            // during which the manager may be destroyed.
            auto load = [](QPointer<DesktopWindowOpacityManager> manager) -> QCoro::Task<void> {
                if (!manager)
                    co_return;
                co_await manager->m_settings.getWindowOpacity();
                if (!manager)
                    co_return;
                manager->m_opacity = AppSettingManager::windowOpacity;
                if (!manager->m_disposed)
                    manager->notifyListeners();
            };
            toolkit::fireAndForget(load(self), QString::fromLatin1(kTag));
        },
        this);
    connect(&m_settings, &AppSettingManager::changed, this, &DesktopWindowOpacityManager::onSettingsChanged);
}

void DesktopWindowOpacityManager::onSettingsChanged()
{
    // A store signal that leaves the opacity as it was notifies nobody.
    if (AppSettingManager::windowOpacity == m_opacity)
        return;
    m_opacity = AppSettingManager::windowOpacity;
    if (!m_disposed)
        notifyListeners();
}

int DesktopWindowOpacityManager::levelOf(double opacity)
{
    // 0.49 gives 0.34 * 5 / 0.85 = 2.
    return static_cast<int>(std::lround((opacity - kMin) * 5.0 / (kMax - kMin)));
}

double DesktopWindowOpacityManager::stepped(double value, int direction)
{
    // kStep is a fifth of the range, so one step moves one level; 0.95 plus a step would be 1.12
    // and is held at 1.0.
    return std::clamp(value + direction * kStep, kMin, kMax);
}

void DesktopWindowOpacityManager::setWindowOpacity(double value)
{
    toolkit::fireAndForget(m_settings.setWindowOpacityWithBuild(value), QString::fromLatin1(kTag));
}

void DesktopWindowOpacityManager::setWindowOpacityPlus()
{
    // Steps from the store's value, since the copy still holds its initial 1.0 until the first
    // load.
    setWindowOpacity(stepped(AppSettingManager::windowOpacity, +1));
}

void DesktopWindowOpacityManager::setWindowOpacityMinus()
{
    setWindowOpacity(stepped(AppSettingManager::windowOpacity, -1));
}

void DesktopWindowOpacityManager::dispose()
{
    m_disposed = true;
    // Stops a load that has not begun; one already waiting still takes the value but sees
    // m_disposed and stays silent.
    m_load.cancel();
}
