#pragma once

#include <QCoroTask>
#include <QDateTime>

#include <functional>
#include <stdexcept>

// This platform has no service that wakes the application for an alarm.
class AlarmServiceUnavailable : public std::runtime_error
{
public:
    AlarmServiceUnavailable();
};

// The platform's wake-up alarm service: it is handed one-shot alarms, each with an id and
// the callback to run at its time (an exact wake-up of the alarm-clock kind, kept across a
// reboot). The desktop has none: initialising it fails, so nothing is ever scheduled.
class AlarmService
{
public:
    AlarmService() = delete;

    using Callback = std::function<void(int alarmId)>;

    // Throws AlarmServiceUnavailable.
    static QCoro::Task<void> initialize();
    // Throws AlarmServiceUnavailable.
    static QCoro::Task<bool> oneShotAt(QDateTime at, int alarmId, Callback callback);
};
