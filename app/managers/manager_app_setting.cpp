/*
 * Moves the listener's settings between SettingRegister, which stores them, and the places the
 * running program reads them: the flags of AppManager, the static windowOpacity and this object's
 * getters. The get operations copy a stored value into the running state, and the set operations
 * change both. Listeners hear of a change only through the two "WithBuild" variants. None of the
 * coroutines waits for outside work; they are tasks so that callers can await them.
 */
#include "app/managers/manager_app_setting.h"

#include "app/desktop/desktop_window_opacity_manager.h"
#include "app/managers/manager_app.h"
#include "app/managers/setting_register.h"
#include "app/utils/logger.h"
#include "platform/platform_services.h"

#include <QPointer>

#include <algorithm>

namespace {

constexpr auto kTag = "AppSettingManager";

} // namespace

AppSettingManager::AppSettingManager(QObject *parent)
    : ChangeNotifier(parent)
{
}

QCoro::Task<void> AppSettingManager::initialize()
{
    // Only accessibilityShortcut() and its setter depend on this flag; the other settings reach
    // SettingRegister without it.
    m_loaded = true;
    co_return;
}

QCoro::Task<bool> AppSettingManager::hideUser()
{
    m_loaded = true;
    co_return SettingRegister::hideBlockedUsers.value();
}

QCoro::Task<void> AppSettingManager::setHideUser(bool value)
{
    m_loaded = true;
    SettingRegister::hideBlockedUsers.set(value);
    co_return;
}

bool AppSettingManager::accessibilityShortcut() const
{
    const Setting<bool> &shortcuts = SettingRegister::keyboardShortcuts;
    return m_loaded ? shortcuts.value() : shortcuts.defaultValue();
}

void AppSettingManager::setAccessibilityShortcut(bool value)
{
    if (m_loaded)
        SettingRegister::keyboardShortcuts.set(value);
}

QCoro::Task<void> AppSettingManager::getSimpleMode()
{
    AppManager::isSimpleMode = SettingRegister::simpleMode.value();
    co_return;
}

QCoro::Task<void> AppSettingManager::setSimpleMode(bool value)
{
    AppManager::isSimpleMode = value;
    SettingRegister::simpleMode.set(value);
    co_return;
}

QCoro::Task<void> AppSettingManager::setSimpleModeWithBuild(bool value)
{
    // The caller may drop this object while the await is outstanding. The QPointer then reads null
    // and the notification is skipped, instead of touching a destroyed object.
    QPointer<AppSettingManager> self(this);
    co_await setSimpleMode(value);
    if (self)
        self->notifyListeners();
}

QCoro::Task<void> AppSettingManager::getWindowOpacity()
{
    // The default is set first, so an absent or rejected stored value leaves a usable opacity
    // rather than the previous one.
    windowOpacity = SettingRegister::windowOpacity.defaultValue();
    if (const std::optional<double> stored = SettingRegister::windowOpacity.stored()) {
        // Applied to the window as it is read: a value the controls cannot make would leave the
        // window invisible for good.
        if (*stored < 0.0 || *stored > 1.0) {
            Logger::warning(kTag, QStringLiteral("stored WindowOpacity ") + QString::number(*stored)
                                      + QStringLiteral(" is not an opacity; using 1"));
        } else {
            // In range but perhaps below kMin: a stored 0.0 is raised to kMin, while a value
            // between kMin and kMax passes unchanged and logs nothing.
            windowOpacity = std::clamp(*stored, DesktopWindowOpacityManager::kMin, DesktopWindowOpacityManager::kMax);
            if (windowOpacity != *stored)
                Logger::warning(kTag, QStringLiteral("stored WindowOpacity ") + QString::number(*stored)
                                          + QStringLiteral(" is below the lowest level; using ") + QString::number(windowOpacity));
        }
    }
    co_return;
}

QCoro::Task<void> AppSettingManager::setWindowOpacity(double value)
{
    // The value is not clamped here; the range check happens only when it is read back in
    // getWindowOpacity().
    platform::windowManager().setOpacity(value);
    windowOpacity = value;
    SettingRegister::windowOpacity.set(value);
    co_return;
}

QCoro::Task<void> AppSettingManager::setWindowOpacityWithBuild(double value)
{
    QPointer<AppSettingManager> self(this);
    co_await setWindowOpacity(value);
    if (self)
        self->notifyListeners();
}

void AppSettingManager::setSafeMode(const QString &reason)
{
    Logger::warning(kTag, QStringLiteral("SAFE_MODE activate. reason: ") + reason);
    AppManager::isSafeMode = true;
}
