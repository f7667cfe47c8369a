#pragma once

#include "app/models/model_stopper.h"
#include "app/widgets/controls/control_time_wheel_picker.h"

#include <QCoroTask>
#include <QPointer>
#include <QTime>
#include <QWidget>

#include <memory>

class ControlTimeWheelPicker;
class RoutePreferencesController;
class QPushButton;

// The sleep timer's time picker: hour and minute wheels above a full-width "적용" button.
// It edits a copy of the record that starts at the time the wheels show.
class StopperTimeDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 275;
    static constexpr int kPickerHeight = 140;

    // The record's stop time today, or the current local time when it has none.
    static QTime initialTime(const ModelStopper &stopper, qint64 nowMsecsSinceEpoch);

    StopperTimeDialog(const ModelStopper &stopper, qint64 nowMsecsSinceEpoch, QWidget *parent = nullptr);

    // The record as the dialog would apply it.
    const ModelStopper &edited() const { return m_edited; }
    ControlTimeWheelPicker *picker() const { return m_picker; }
    QPushButton *applyButton() const { return m_apply; }

Q_SIGNALS:
    void applyTapped();

private:
    ModelStopper m_edited;
    ControlTimeWheelPicker *m_picker;
    QPushButton *m_apply;
};

// Shows the picker for the sleep-timer record of preferences on the root navigator;
// completes when it has closed. "적용" hands the chosen time to preferences, which stores it
// and arms the stop again (not waited for); closed any other way it leaves the record, the
// stored setting and the armed stop as they were. The dialog keeps preferences while it is
// open, as it may outlive the screen that opened it.
QCoro::Task<void> showStopperTimeDialog(QPointer<QWidget> context, std::shared_ptr<RoutePreferencesController> preferences);
