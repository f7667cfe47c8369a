#pragma once

#include "platform/scheduler.h"
#include "toolkit/change_notifier.h"

class AppSettingManager;

// The window's opacity as one screen shows and changes it. The value itself is kept, applied
// and stored by the settings store (AppSettingManager::windowOpacity, "WindowOpacity"); every
// manager follows the store, so the title bar and the preferences show the same value. The
// arrows move it by kStep within [kMin, kMax]; the level shown is 0 (most transparent) to 5.
class DesktopWindowOpacityManager : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    static constexpr double kMin = 0.15;
    static constexpr double kMax = 1.0;
    static constexpr double kStep = 0.17;

    explicit DesktopWindowOpacityManager(AppSettingManager &settings, QObject *parent = nullptr);

    // After the next frame: loads the stored value, shows it and notifies; from then on
    // follows every change of the store.
    void initialize();

    double opacity() const { return m_opacity; }
    int level() const { return levelOf(m_opacity); }
    bool isDisposed() const { return m_disposed; }

    void setWindowOpacity(double value);
    void setWindowOpacityPlus();
    void setWindowOpacityMinus();

    // Stops notifying; the value still follows the store.
    void dispose();

    // (opacity - kMin) * 5 / (kMax - kMin), rounded.
    static int levelOf(double opacity);
    // value + direction * kStep, clamped to [kMin, kMax].
    static double stepped(double value, int direction);

private:
    void onSettingsChanged();

    AppSettingManager &m_settings;
    double m_opacity = 1.0;
    bool m_disposed = false;
    platform::ScheduledTimer m_load;
};
