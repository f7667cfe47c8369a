#pragma once

#include "app/navigation/route_state_base.h"
#include "app/widgets/controls/control_multi_state_switch.h"

#include <QCoroTask>

#include <memory>

class GotoManager;
class MultiStateSwitch;
class QLabel;
class QSlider;
class QVBoxLayout;
class RoutePreferencesController;
class TwoStateSwitch;

namespace toolkit {
class AppContext;
}

// The settings of the desktop application: version and help-desk address, volume, the
// channel of the next start, keyboard shortcuts, window opacity, the sleep timer and a
// pointer to the system's start-up settings. Each setting takes effect and is stored at
// once by the service that owns it.
class RoutePreferences : public RouteStateBase
{
    Q_OBJECT
public:
    static constexpr int kScrollStep = 100;

    explicit RoutePreferences(const toolkit::AppContext &context, QWidget *parent = nullptr);

    QWidget *emailRow() const { return m_emailRow; }
    QLabel *versionText() const { return m_version; }
    MultiStateSwitch *startChannel() const { return m_startChannel; }
    TwoStateSwitch *shortcutSwitch() const { return m_shortcut; }
    QSlider *opacitySlider() const { return m_opacity; }
    TwoStateSwitch *stopperSwitch() const { return m_stopper; }
    QWidget *stopTimeRow() const { return m_stopTimeRow; }
    QLabel *stopTimeText() const { return m_stopTime; }
    QWidget *startupRow() const { return m_startupRow; }

    QCoro::Task<void> copyEmail();
    // The stop-time dialog, then the warning while the stopper is off.
    QCoro::Task<void> editStopTime();
    // The explanation, then the system's start-up settings where it has them.
    QCoro::Task<void> explainStartup();

private:
    // The sleep timer's switch and stop time as the controller has them.
    void showStopper();

    GotoManager &m_goto;
    // Every setting of the screen is read and changed through it. Shared with the stop-time
    // dialog, which may outlive this screen.
    std::shared_ptr<RoutePreferencesController> m_controller;
    QWidget *m_emailRow = nullptr;
    QLabel *m_version = nullptr;
    MultiStateSwitch *m_startChannel = nullptr;
    TwoStateSwitch *m_shortcut = nullptr;
    QSlider *m_opacity = nullptr;
    TwoStateSwitch *m_stopper = nullptr;
    QWidget *m_stopTimeRow = nullptr;
    QLabel *m_stopTime = nullptr;
    QWidget *m_startupRow = nullptr;
};
