#pragma once

#include "app/models/model_stopper.h"

#include <QCoroTask>

class AppSettingManager;
class DesktopWindowOpacityManager;
class QObject;
class StationManager;

// What the preferences screen reads and changes, each through the service that owns it: the
// channel of the next start, the keyboard shortcuts, the window's opacity and the sleep timer.
// Each change takes effect and is stored at once; the sleep timer's stop is armed again.
class RoutePreferencesController
{
public:
    RoutePreferencesController(StationManager &stations, AppSettingManager &settings);

    // The channel the application starts on next time; the channel playing stays.
    int startChannel() const;
    void setStartChannel(int index);

    // The on-air tab's keyboard shortcuts.
    bool keyboardShortcuts() const;
    void setKeyboardShortcuts(bool on);

    // The window's opacity as last loaded or set.
    double windowOpacity() const;
    // The opacity row's follower of the window's opacity, owned by parent: it loads the stored
    // value after the next frame and sets, stores and announces each change.
    DesktopWindowOpacityManager *makeOpacityManager(QObject *parent) const;

    // The sleep timer's record (the one the timer itself runs on).
    const ModelStopper &stopper() const;
    // Turns the timer on or off.
    QCoro::Task<void> enableStopper(bool enabled);
    // Takes the record as the stop-time dialog edited it.
    QCoro::Task<void> applyStopper(ModelStopper edited);

private:
    StationManager &m_stations;
    AppSettingManager &m_settings;
};
