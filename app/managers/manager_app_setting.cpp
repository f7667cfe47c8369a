#include "app/managers/manager_app_setting.h"

#include "app/desktop/desktop_window_opacity_manager.h"
#include "app/managers/manager_app.h"
#include "app/utils/logger.h"
#include "platform/platform_services.h"

#include <QPointer>

#include <algorithm>

namespace {

constexpr auto kTag = "AppSettingManager";
const QString kHideUser = QStringLiteral("HideUser");
const QString kAccessibilityShortcut = QStringLiteral("AccessibilityShortcut");
const QString kSimpleMode = QStringLiteral("SimpleMode");
const QString kWindowOpacity = QStringLiteral("WindowOpacity");

} // namespace

AppSettingManager::AppSettingManager(QObject *parent)
    : ChangeNotifier(parent)
{
}

QCoro::Task<void> AppSettingManager::initialize()
{
    m_prefs = &platform::preferences();
    co_return;
}

platform::Preferences &AppSettingManager::loadedPrefs()
{
    if (!m_prefs)
        m_prefs = &platform::preferences();
    return *m_prefs;
}

QCoro::Task<bool> AppSettingManager::hideUser()
{
    co_return loadedPrefs().getBool(kHideUser).value_or(false);
}

QCoro::Task<void> AppSettingManager::setHideUser(bool value)
{
    loadedPrefs().setBool(kHideUser, value);
    co_return;
}

bool AppSettingManager::accessibilityShortcut() const
{
    return m_prefs ? m_prefs->getBool(kAccessibilityShortcut).value_or(true) : true;
}

void AppSettingManager::setAccessibilityShortcut(bool value)
{
    if (m_prefs)
        m_prefs->setBool(kAccessibilityShortcut, value);
}

QCoro::Task<void> AppSettingManager::getSimpleMode()
{
    AppManager::isSimpleMode = platform::preferences().getBool(kSimpleMode).value_or(false);
    co_return;
}

QCoro::Task<void> AppSettingManager::setSimpleMode(bool value)
{
    AppManager::isSimpleMode = value;
    platform::preferences().setBool(kSimpleMode, value);
    co_return;
}

QCoro::Task<void> AppSettingManager::setSimpleModeWithBuild(bool value)
{
    QPointer<AppSettingManager> self(this);
    co_await setSimpleMode(value);
    if (self)
        self->notifyListeners();
}

QCoro::Task<void> AppSettingManager::getWindowOpacity()
{
    windowOpacity = 1.0;
    if (const std::optional<double> stored = platform::preferences().getDouble(kWindowOpacity)) {
        // Applied to the window as it is read: a value the controls cannot make would leave the
        // window invisible for good.
        if (*stored < 0.0 || *stored > 1.0) {
            Logger::warning(kTag, QStringLiteral("stored WindowOpacity ") + QString::number(*stored)
                                      + QStringLiteral(" is not an opacity; using 1"));
        } else {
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
    platform::windowManager().setOpacity(value);
    windowOpacity = value;
    platform::preferences().setDouble(kWindowOpacity, value);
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
