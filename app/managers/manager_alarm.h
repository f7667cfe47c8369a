#pragma once

#include "app/models/model_alarm.h"
#include "app/models/model_stopper.h"
#include "platform/scheduler.h"
#include "platform/wall_clock.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// An alarm id that the stored list does not hold.
class AlarmNotFound : public std::runtime_error
{
public:
    explicit AlarmNotFound(int alarmId);
};

// The wake-up alarms and the sleep timer, both on the machine's local time. The alarms are
// only read: at start an alarm due in the current minute on today's weekday makes this start
// play its channel and skip the intro advertisements once. The sleep timer ("자동 정지")
// posts a stop message to the main port at its time of day; it fires at most once per start
// and setting. All operations are static; an instance carries no state.
class AlarmManager
{
public:
    // What they store: SettingRegister::alarms, stopper, alarmChannel and alarmSkipAd.

    // The stored alarm texts, read again from the preferences file.
    static QCoro::Task<QStringList> fetchLocalStorage();
    // Each text as an alarm, in order; an alarm stored without an id gets a free one. Throws
    // JsonTypeError for a text that is not an alarm.
    static QList<ModelAlarm> parseAlarmList(const QStringList &texts);

    // The start-up check: an alarm whose hour and minute are now's and whose weekdays hold
    // today stores its channel under "alarmChannel" and sets "alarmSkipAd".
    static QCoro::Task<void> alarmSplashPrefSetter();
    // The later start-up step: reads and decodes the stored alarms; nothing more.
    static QCoro::Task<void> alarmSplashReProgram();

    // The next local date-time at which the alarm is due (today when still ahead).
    static QDateTime nearestDateTime(const ModelAlarm &alarm);
    // What the alarm service runs: posts {"alarmID": id} to the main port when it is
    // registered.
    static void alarmCallback(int alarmId);
    // The main port's handling of a fired alarm: hands it to the alarm service again for its
    // next date and answers its channel. Throws AlarmNotFound for an id not stored, and the
    // alarm service's error (always, on this platform) after the list has been stored.
    static QCoro::Task<std::optional<int>> alarmCallbackMain(int alarmId);
    static QCoro::Task<void> alarmCallbackReProgram(QList<ModelAlarm> alarms, int index, QStringList texts);

    // The sleep-timer setting; the stop-time dialog edits it, then calls setStopperTime.
    static ModelStopper &stopper() { return s_stopper; }
    static bool isStopperArmed() { return s_stopperTimer.isActive(); }
    // Reads "RoziziStopper" and, when it is enabled and has a time, arms the one-shot stop
    // for the next such time of day. Throws JsonTypeError for a stored text that is not a
    // sleep-timer setting.
    //
    // The stop is at a time of day, and timers count time passing: once the wall clock is set
    // (back or forward) or the machine resumes from suspend, the timer alone would stop at
    // another time of day. So the armed stop compares its time with the wall clock every
    // kStopperCheckMs, and once more when its timer fires: it stops once the time has come,
    // and waits again for the rest when it has not. A time the clocks skip when they go
    // forward stops at the end of the skip; one they repeat, at the first of the two.
    static QCoro::Task<void> stopperFetch();
    // Stores the flag, cancels an armed stop and arms it again when the setting has a time.
    static QCoro::Task<void> enableStopper(bool enabled);
    // Stores the setting as it stands, cancels an armed stop and arms it again.
    static QCoro::Task<void> setStopperTime();

    // Back to a fresh start: no setting read, nothing armed (tests only).
    static void resetForTesting();

    static constexpr qint64 kStopperCheckMs = platform::kWallClockCheckMs;

private:
    static void storeStopper();
    static void disarmStopper();
    static void onStopperTimer();

    static inline ModelStopper s_stopper;
    static inline platform::ScheduledTimer s_stopperTimer; // the armed stop, on the wall clock
};
