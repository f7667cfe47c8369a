#pragma once

#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QString>

// The listener's display and behaviour settings (through SettingRegister): hiding blocked users'
// chat lines, the accessibility shortcuts, simple mode and the window opacity; and the
// switch into safe mode. The root's providers hold the one of the run and start its
// initialize(); widgets that depend on it rebuild when the "WithBuild" operations notify.
class AppSettingManager : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    // The preferences handle is not loaded until initialize().
    explicit AppSettingManager(QObject *parent = nullptr);

    // The window opacity last loaded or set; read by the window opacity manager and the
    // main screen.
    static inline double windowOpacity = 1.0;

    // Loads the preferences handle.
    QCoro::Task<void> initialize();
    bool isLoaded() const { return m_loaded; }

    // "HideUser", false when absent; loads the handle first if needed.
    QCoro::Task<bool> hideUser();
    QCoro::Task<void> setHideUser(bool value);

    // "AccessibilityShortcut", true when absent or before the handle is loaded; setting it
    // before the handle is loaded does nothing.
    bool accessibilityShortcut() const;
    void setAccessibilityShortcut(bool value);

    // Sets AppManager::isSimpleMode from "SimpleMode" (false when absent).
    QCoro::Task<void> getSimpleMode();
    // Sets the flag first, then stores it.
    QCoro::Task<void> setSimpleMode(bool value);
    QCoro::Task<void> setSimpleModeWithBuild(bool value);

    // Sets windowOpacity from "WindowOpacity": 1.0 when absent or outside 0 to 1, raised to the
    // lowest level the controls offer when below it; the window is not touched.
    QCoro::Task<void> getWindowOpacity();
    // Applies the opacity to the window, keeps it in windowOpacity and stores it.
    QCoro::Task<void> setWindowOpacity(double value);
    QCoro::Task<void> setWindowOpacityWithBuild(double value);

    // Switches safe mode on for this run (it is not stored).
    void setSafeMode(const QString &reason);

private:
    // Whether the settings are read yet: the shortcuts read as on until then.
    bool m_loaded = false;
};
