#pragma once

#include "app/models/model_stopper.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QString>
#include <QTime>

#include <optional>

class AppSettingManager;
class DesktopWindowOpacityManager;
class StationManager;

// The preferences screen's state and decisions. Each setting the listener changes takes effect
// and is stored at once by the service that owns it (the channel of the next start by the
// stations, the keyboard shortcuts and the window's opacity by the settings, the sleep timer
// by the alarms). The controller decides what the screen shows of them: the window's opacity
// as the slider's position, followed wherever it changes (opacity()); the stop time's text;
// and whether a stop time set while the timer is off is told that it will not work. It tells
// changed() when the sleep timer's record was applied from its dialog, which may outlive the
// screen and so shares the controller.
class RoutePreferencesController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    // The opacity slider's units per 1.0 of opacity.
    static constexpr int kOpacityScale = 100;

    RoutePreferencesController(StationManager &stations, AppSettingManager &settings, QObject *parent = nullptr);
    ~RoutePreferencesController() override;

    // The channel the application starts on next time; the channel playing stays.
    int startChannel() const;
    void setStartChannel(int index);

    // The on-air tab's keyboard shortcuts.
    bool keyboardShortcuts() const;
    void setKeyboardShortcuts(bool on);

    // The window's opacity as the screen follows it: after the next frame it loads the stored
    // value, then it tells every change, wherever it was made (the title bar's arrows too).
    DesktopWindowOpacityManager &opacity() const { return *m_opacity; }
    // The slider's range, from the lowest opacity the controls offer to opaque.
    static int opacityMinimum();
    static int opacityMaximum();
    // Where the slider shows the window's opacity.
    int opacityPosition() const;
    // The slider stands at position: the window takes that opacity, and stores it, unless it
    // has it already (the slider showing a change made elsewhere changes nothing).
    void moveOpacity(int position);

    // The sleep timer's record (the one the timer itself runs on).
    const ModelStopper &stopper() const;
    // The stop time for the locale, or "시각 설정" without one.
    static QString stopTimeLabel(const std::optional<QTime> &time);
    QString stopTimeText() const { return stopTimeLabel(stopper().stopTime); }
    // After the stop-time dialog has closed: whether the listener is told that the timer works
    // only once "자동 정지 사용" is on.
    bool warnsStopperOff() const { return !stopper().enabled; }
    // Turns the timer on or off; the stop is armed again or cancelled.
    QCoro::Task<void> enableStopper(bool enabled);
    // Takes the record as the stop-time dialog edited it (told at once), stores it and arms the
    // stop again.
    QCoro::Task<void> applyStopper(ModelStopper edited);

private:
    StationManager &m_stations;
    AppSettingManager &m_settings;
    DesktopWindowOpacityManager *m_opacity;
};
