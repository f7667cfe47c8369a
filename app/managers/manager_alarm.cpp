/*
 * Reads the stored wake-up alarms, works out when one is next due, and runs the sleep timer. Fired
 * alarms and stops are not handled where they fire: each is posted as JSON text to the main port,
 * looked up by name. The sleep timer lives in two statics, the setting and its armed timer.
 * stopperFetch overwrites the setting from the preferences, so a change has to be stored before it
 * runs, and a timer armed earlier has to be cancelled by the caller.
 */
#include "app/managers/manager_alarm.h"

#include "app/managers/alarm_service.h"
#include "app/managers/manager_isolate.h"
#include "app/managers/setting_register.h"
#include "app/models/model_json.h"
#include "app/utils/logger.h"
#include "platform/platform_services.h"
#include "platform/wall_clock.h"
#include "toolkit/port_name_server.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

const QString kTag = QStringLiteral("AlarmManager");

QString dateTimeText(const QDateTime &dateTime)
{
    return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// A span as hours:minutes:seconds.microseconds, "23:45:00.000000".
QString durationText(qint64 ms)
{
    // Hours are not wrapped at 24, while minutes and seconds are remainders: 5,025,250 ms gives
    // "1:23:45.250000".
    const qint64 hours = ms / 3'600'000;
    const qint64 minutes = ms / 60'000 % 60;
    const qint64 seconds = ms / 1000 % 60;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000 * 1000, 6, 10, QLatin1Char('0'));
}

QString listText(const QList<int> &values)
{
    QStringList parts;
    for (int value : values)
        parts.append(QString::number(value));
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// The weekdays with Sunday as 7 (it may be stored as 0).
QList<int> weekDaysFromMonday(QList<int> days)
{
    // Qt counts weekdays from Monday as 1 to Sunday as 7, so a stored 0 would never match.
    // Appending the 7 keeps an ascending list ascending, which nearestDateTime relies on: [0, 2,
    // 4] becomes [2, 4, 7].
    const qsizetype sunday = days.indexOf(0);
    if (sunday >= 0) {
        days.removeAt(sunday);
        days.append(7);
    }
    return days;
}

QStringList storedAlarmTexts()
{
    return SettingRegister::alarms.value();
}

} // namespace

AlarmNotFound::AlarmNotFound(int alarmId)
    : std::runtime_error("no stored alarm with id " + std::to_string(alarmId))
{
}

QCoro::Task<QStringList> AlarmManager::fetchLocalStorage()
{
    platform::preferences().reload();
    co_return storedAlarmTexts();
}

QList<ModelAlarm> AlarmManager::parseAlarmList(const QStringList &texts)
{
    QList<ModelAlarm> alarms;
    for (const QString &text : texts) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
        // One unreadable text rejects the whole list, so callers never work with indexes that have
        // shifted against the stored texts.
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            throw JsonTypeError(QStringLiteral("a stored alarm is not a JSON map: ") + text);
        alarms.append(ModelAlarm::fromJson(doc.object()));
    }
    return ModelAlarm::withAlarmIds(alarms);
}

QCoro::Task<void> AlarmManager::alarmSplashPrefSetter()
{
    Logger::debug(kTag, QStringLiteral("AlarmManager alarmSplashPrefSetter start"));
    const QList<ModelAlarm> alarms = parseAlarmList(storedAlarmTexts());
    const QDateTime now = platform::clock().nowLocal();
    const int today = now.date().dayOfWeek();

    // Seconds are ignored: a start at 07:30:59 still matches an alarm at 07:30, one at 07:31:00
    // does not. If several alarms match, the first in stored order gives the channel.
    const auto matched = std::find_if(alarms.cbegin(), alarms.cend(), [&](const ModelAlarm &alarm) {
        return alarm.alarmTime().hour() == now.time().hour() && alarm.alarmTime().minute() == now.time().minute()
               && weekDaysFromMonday(alarm.weekDays()).contains(today);
    });
    const qsizetype index = matched == alarms.cend() ? -1 : matched - alarms.cbegin();
    Logger::debug(kTag, QStringLiteral("AlarmManager alarmSplashPrefSetter matchedIndex : %1").arg(index));
    // Without a match both settings keep what they held.
    if (index < 0)
        co_return;
    SettingRegister::alarmChannel.set(matched->channel());
    SettingRegister::alarmSkipAd.set(true);
}

QCoro::Task<void> AlarmManager::alarmSplashReProgram()
{
    Logger::info(kTag, QStringLiteral("알람 재설정 시작."));
    auto fetch = fetchLocalStorage();
    const QStringList texts = co_await std::move(fetch);
    parseAlarmList(texts);
}

QDateTime AlarmManager::nearestDateTime(const ModelAlarm &alarm)
{
    const QDateTime now = platform::clock().nowLocal();
    const QTime time(alarm.alarmTime().hour(), alarm.alarmTime().minute());
    // Today's first moment of that time still ahead: in an hour the clocks repeat, the
    // second one once the first has passed.
    const QList<QDateTime> today = platform::localMoments(now.date(), time);
    // The comparison is strict, so an alarm whose moment is exactly now counts as passed and moves
    // on to its next date. This keeps an alarm that has just fired from being set for the same
    // moment again.
    const auto firstAhead = std::find_if(today.cbegin(), today.cend(), [&](const QDateTime &moment) { return now < moment; });
    // With nothing left today the first moment stands in, which makes "ahead" false and leads to
    // the search by weekday below.
    const QDateTime alarmTime = firstAhead == today.cend() ? today.first() : *firstAhead;
    const bool ahead = now < alarmTime;
    Logger::debug(kTag, QStringLiteral("f: nearestDateTime / now : ") + dateTimeText(now) + QStringLiteral(" is before alarmTime : ")
                            + dateTimeText(alarmTime) + QStringLiteral(" ? ") + (ahead ? QStringLiteral("true") : QStringLiteral("false")));

    const QList<int> days = weekDaysFromMonday(alarm.weekDays());
    Logger::debug(kTag, QStringLiteral("f: nearestDateTime / alarmItem weekdays : ") + listText(alarm.weekDays())
                            + QStringLiteral(" / debugged weekday : ") + listText(days));
    const int weekday = now.date().dayOfWeek();
    if (days.contains(weekday) && ahead) {
        Logger::debug(kTag, QStringLiteral("f: nearestDateTime (today!) result : ") + dateTimeText(alarmTime));
        return alarmTime;
    }

    // An alarm without weekdays has no next date; it counts as due a week from today.
    int next = days.isEmpty() ? weekday : days.first();
    // Takes the first day after today; if there is none, the week's first day set above remains.
    // On a Wednesday (3), days [1, 5] give 5 and an offset of 2. Days [1, 3] with today's time
    // passed give 1, an offset of -2, and so 5 days, next Monday.
    for (int day : days) {
        if (day > weekday) {
            next = day;
            break;
        }
    }
    int offset = next - weekday;
    // An offset of 0 means that today is the only day left to choose and its time has passed, so
    // the alarm is due in a full week.
    if (offset < 1)
        offset += 7;
    // Calendar days, so the alarm keeps its time of day across a daylight-saving change.
    QDateTime result = platform::localMoments(now.date().addDays(offset), time).first();
    Logger::debug(kTag, QStringLiteral("f: nearestDateTime result : ") + dateTimeText(result));
    if (result < now)
        result = platform::localMoments(result.date().addDays(7), time).first();
    return result;
}

void AlarmManager::alarmCallback(int alarmId)
{
    Logger::debug(kTag, QStringLiteral("AlarmManager alarm callback fire! id : %1").arg(alarmId));
    if (const auto port = toolkit::PortNameServer::lookupPortByName(IsolateManager::kMainPortName))
        port->send(QStringLiteral("{\"alarmID\":%1}").arg(alarmId));
    Logger::debug(kTag, QStringLiteral("AlarmManager alarm callback finished."));
}

QCoro::Task<std::optional<int>> AlarmManager::alarmCallbackMain(int alarmId)
{
    Logger::debug(kTag, QStringLiteral("alarm callback in mainIsolate, alarm id : %1").arg(alarmId));
    Logger::debug(kTag, QStringLiteral("alarm callback / shared preferences get instance done"));
    const QStringList texts = storedAlarmTexts();
    const QList<ModelAlarm> alarms = parseAlarmList(texts);
    const auto found = std::find_if(alarms.cbegin(), alarms.cend(), [alarmId](const ModelAlarm &alarm) { return alarm.alarmId() == alarmId; });
    if (found == alarms.cend())
        throw AlarmNotFound(alarmId);
    // The position also addresses texts, since parseAlarmList gives one alarm per text in the same
    // order.
    const int index = static_cast<int>(found - alarms.cbegin());
    const int channel = found->channel();
    Logger::debug(kTag, QStringLiteral("alarm callback / raw data : [") + texts.join(QStringLiteral(", ")) + QLatin1Char(']'));
    auto reProgram = alarmCallbackReProgram(alarms, index, texts);
    // An error from the hand-over passes through here, so the channel is answered only when the
    // hand-over succeeds.
    co_await std::move(reProgram);
    co_return channel;
}

// The parameters are taken by value because a coroutine keeps its own copies across a suspension,
// where references could outlive what they refer to.
QCoro::Task<void> AlarmManager::alarmCallbackReProgram(QList<ModelAlarm> alarms, int index, QStringList texts)
{
    const ModelAlarm alarm = alarms.at(index);
    const QDateTime next = nearestDateTime(alarm);
    platform::preferences().reload();
    texts[index] = alarm.toJsonText();
    // Stored before the alarm service is called, so an error from the service does not lose the
    // list.
    SettingRegister::alarms.set(texts);

    auto initialize = AlarmService::initialize();
    co_await std::move(initialize);
    auto handOver = AlarmService::oneShotAt(next, alarm.alarmId().value_or(index), &AlarmManager::alarmCallback);
    co_await std::move(handOver);
}

void AlarmManager::storeStopper()
{
    SettingRegister::stopper.set(s_stopper.toJsonText());
}

QCoro::Task<void> AlarmManager::stopperFetch()
{
    Logger::info(kTag, QStringLiteral("자동 정지 기능 검사."));
    platform::preferences().reload();
    // With no stored setting, both the one in memory and the timer stay as they are.
    if (!SettingRegister::stopper.isStored())
        co_return;
    const std::optional<QString> text = SettingRegister::stopper.stored();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.value_or(QString()).toUtf8(), &error);
    if (!text || error.error != QJsonParseError::NoError || !doc.isObject())
        throw JsonTypeError(QStringLiteral("\"RoziziStopper\" is not the JSON text of a map"));
    s_stopper = ModelStopper::fromJson(doc.object());

    // Returning here does not cancel a timer armed earlier; enableStopper and setStopperTime
    // disarm first for that reason.
    if (!s_stopper.stopTime || !s_stopper.enabled)
        co_return;
    Logger::info(kTag, QStringLiteral("자동 정지 기능 발견 : ") + s_stopper.toJsonText());
    const QDateTime now = platform::clock().nowLocal();
    // The first moment of that time today not past yet (in an hour the clocks repeat, the
    // second once the first has passed; for a time they skip, the end of the skip), else
    // tomorrow's first.
    const QList<QDateTime> today = platform::localMoments(now.date(), *s_stopper.stopTime);
    // Unlike the alarms, a stop time equal to now still counts for today. At 23:50 a stop at 00:15
    // has passed for today, so tomorrow's is taken, 25 minutes away.
    const auto notPast = std::find_if(today.cbegin(), today.cend(), [&](const QDateTime &moment) { return moment >= now; });
    const QDateTime target = notPast != today.cend() ? *notPast : platform::localMoments(now.date().addDays(1), *s_stopper.stopTime).first();
    const qint64 left = now.msecsTo(target);
    Logger::info(kTag, QStringLiteral("자동 정지 기능 설정. 다음 duration 후 정지 : ") + durationText(left));
    // Replacing the handle cancels a stop armed before, so one setting never stops twice.
    s_stopperTimer = platform::atWallClock(target.toMSecsSinceEpoch(), &AlarmManager::onStopperTimer);
}

void AlarmManager::disarmStopper()
{
    s_stopperTimer.cancel();
}

void AlarmManager::onStopperTimer()
{
    // The port is looked up when the timer fires, and the message carries the setting as it stands
    // then. With no port registered, nothing is sent.
    const auto port = toolkit::PortNameServer::lookupPortByName(IsolateManager::kMainPortName);
    if (port)
        port->send(QStringLiteral("{\"stopper\":") + s_stopper.toJsonText() + QLatin1Char('}'));
}

QCoro::Task<void> AlarmManager::enableStopper(bool enabled)
{
    s_stopper.enabled = enabled;
    // Must come before stopperFetch, which reads the setting back and would otherwise restore the
    // old flag.
    storeStopper();
    // When the timer is being switched off, stopperFetch returns before it touches the handle, so
    // the armed stop has to be cancelled here.
    disarmStopper();
    if (s_stopper.stopTime) {
        auto fetch = stopperFetch();
        co_await std::move(fetch);
    }
}

QCoro::Task<void> AlarmManager::setStopperTime()
{
    Logger::info(kTag, QStringLiteral("자동 정지 기능 설정."));
    // The dialog has changed only the setting in memory; storing it first lets stopperFetch read
    // the new time back.
    storeStopper();
    disarmStopper();
    auto fetch = stopperFetch();
    co_await std::move(fetch);
}

void AlarmManager::resetForTesting()
{
    // Only the memory is reset; a setting in the preferences stays and the next stopperFetch reads
    // it again.
    disarmStopper();
    s_stopper = ModelStopper();
}
