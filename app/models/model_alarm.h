#pragma once

#include "app/models/model_fields.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QTime>

#include <optional>

// Stored by its index.
enum class AlarmState {
    DISABLED = 0,
    ACTIVE = 1,
    FIRING = 2
};

// "AlarmState." followed by the member's name.
QString toString(AlarmState state);

// A wake-up alarm kept in the preferences as the JSON text of this record: a time of day,
// the channel to play and the week days on which it rings (1 Monday to 7 Sunday, 0 read as
// Sunday).
//
// An alarm read without an identifier gets one only where the whole list is known
// (withAlarmIds), so that it cannot take the identifier of another stored alarm.
class ModelAlarm
{
public:
    ModelAlarm(QTime alarmTime, int channel, QList<int> weekDays, std::optional<int> alarmId = std::nullopt,
               AlarmState alarmState = AlarmState::ACTIVE);

    QTime alarmTime() const { return m_alarmTime; }
    int channel() const { return m_channel; }
    const QList<int> &weekDays() const { return m_weekDays; }
    std::optional<int> alarmId() const { return m_alarmId; }
    AlarmState alarmState() const { return m_alarmState; }

    // Throws JsonTypeError when "alarmTime" is missing or not a time text, "weekDays" is
    // missing or not the text of a JSON list of integers, "alarmState" is outside 0 to 2, or
    // a value has another JSON type.
    static ModelAlarm fromJson(const QJsonObject &json);
    // "alarmID", "ch", "alarmState", "alarmTime", "weekDays" ("alarmID" null while unassigned).
    ModelFields fields() const;
    QJsonObject toJson() const { return modelfields::toObject(fields()); }
    // The stored text, keys in order.
    QString toJsonText() const { return modelfields::toOrderedJson(fields()); }

    // The smallest non-negative identifier not in used.
    static int firstFreeAlarmId(const QSet<int> &used);
    // The batch with an identifier for every alarm that has none: the first one used neither
    // by the stored alarms nor by any alarm of the batch, including those given one earlier.
    static QList<ModelAlarm> withAlarmIds(QList<ModelAlarm> batch, const QList<ModelAlarm> &stored = {});

    // The stored time text of alarms and the sleep timer: 12-hour clock, "7:05 AM".
    static QString timeText(QTime time);
    // Reads exactly what timeText writes; anything else gives nothing.
    static std::optional<QTime> parseTimeText(const QString &text);

    bool operator==(const ModelAlarm &) const = default;

private:
    QTime m_alarmTime;
    int m_channel = 0;
    QList<int> m_weekDays;
    std::optional<int> m_alarmId;
    AlarmState m_alarmState = AlarmState::ACTIVE;
};
