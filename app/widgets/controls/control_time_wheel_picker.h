#pragma once

#include "app/widgets/controls/control_wheel_picker.h"

#include <QTime>
#include <QWidget>

// A time of day on two wheels, hours 00-23 and minutes 00-59. timeChanged on every value
// passed.
class ControlTimeWheelPicker : public QWidget
{
    Q_OBJECT
public:
    explicit ControlTimeWheelPicker(QTime initial, QWidget *parent = nullptr);

    QTime time() const;
    void setTime(QTime time);
    ControlWheelPicker *hourWheel() const { return m_hours; }
    ControlWheelPicker *minuteWheel() const { return m_minutes; }

Q_SIGNALS:
    void timeChanged(QTime time);

private:
    ControlWheelPicker *m_hours;
    ControlWheelPicker *m_minutes;
};
