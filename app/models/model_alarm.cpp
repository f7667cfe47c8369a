/*
 * Turns alarms into their stored JSON record and back, and hands out identifiers to alarms that
 * lack one. Reading checks each part before an alarm is built, so a bad record throws and yields
 * no half-filled alarm. The time and the week days are both stored as text, so each has a writer
 * and a reader that must agree: timeText with parseTimeText, and fields() with readWeekDays.
 */
#include "app/models/model_alarm.h"

#include "app/models/model_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>

namespace {

// Fixed to English so that the AM and PM written do not follow the system language; parseTimeText
// accepts no other markers.
const QLocale &timeLocale()
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english;
}

// The list is JSON inside a JSON string, so it is parsed a second time: the text "[1,3]" gives 1
// and 3. Order and duplicates are kept, and "[]" gives an empty list.
QList<int> readWeekDays(const QJsonObject &json)
{
    const QJsonValue field = json.value(QLatin1String("weekDays"));
    if (!field.isString())
        throw JsonTypeError(QStringLiteral("weekDays"), "the text of a list of integers", field);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(field.toString().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        throw JsonTypeError(QStringLiteral("\"weekDays\" is not the text of a JSON list: ") + field.toString());
    QList<int> days;
    for (const QJsonValue &day : doc.array()) {
        if (!day.isDouble())
            throw JsonTypeError(QStringLiteral("weekDays element"), "an integer", day);
        days.append(jsonread::toInt(day, QStringLiteral("weekDays element")));
    }
    return days;
}

} // namespace

QString toString(AlarmState state)
{
    switch (state) {
    case AlarmState::DISABLED: return QStringLiteral("AlarmState.DISABLED");
    case AlarmState::ACTIVE: return QStringLiteral("AlarmState.ACTIVE");
    case AlarmState::FIRING: return QStringLiteral("AlarmState.FIRING");
    }
    return {};
}

// Seconds are dropped because the stored text has none: an alarm made for 7:05:30 equals the one
// read back from "7:05 AM".
ModelAlarm::ModelAlarm(QTime alarmTime, int channel, QList<int> weekDays, std::optional<int> alarmId, AlarmState alarmState)
    : m_alarmTime(QTime(alarmTime.hour(), alarmTime.minute()))
    , m_channel(channel)
    , m_weekDays(std::move(weekDays))
    , m_alarmId(alarmId)
    , m_alarmState(alarmState)
{
}

ModelAlarm ModelAlarm::fromJson(const QJsonObject &json)
{
    const QJsonValue timeField = json.value(QLatin1String("alarmTime"));
    if (!timeField.isString())
        throw JsonTypeError(QStringLiteral("alarmTime"), "a time text", timeField);
    const std::optional<QTime> time = parseTimeText(timeField.toString());
    if (!time)
        throw JsonTypeError(QStringLiteral("\"alarmTime\" is not a time text: ") + timeField.toString());

    const std::optional<int> id = jsonread::optionalInt(json, "alarmID");
    const int channel = jsonread::integer(json, "ch");
    const int state = jsonread::integer(json, "alarmState", static_cast<int>(AlarmState::ACTIVE));
    // The range must be checked before the cast below, which would accept 3 and make a state that
    // matches no enumerator.
    if (state < 0 || state > 2)
        throw JsonTypeError(QStringLiteral("\"alarmState\" %1 is not a state").arg(state));

    return ModelAlarm(*time, channel, readWeekDays(json), id,
                      static_cast<AlarmState>(state));
}

ModelFields ModelAlarm::fields() const
{
    QJsonArray days;
    for (int day : m_weekDays)
        days.append(day);
    return {
        {QStringLiteral("alarmID"), m_alarmId ? QJsonValue(*m_alarmId) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("ch"), m_channel},
        {QStringLiteral("alarmState"), static_cast<int>(m_alarmState)},
        {QStringLiteral("alarmTime"), timeText(m_alarmTime)},
        {QStringLiteral("weekDays"), QString::fromUtf8(QJsonDocument(days).toJson(QJsonDocument::Compact))},
    };
}

int ModelAlarm::firstFreeAlarmId(const QSet<int> &used)
{
    int id = 0;
    // With 0, 1 and 3 in use the answer is 2: gaps are filled before higher numbers are taken.
    while (used.contains(id))
        ++id;
    return id;
}

QList<ModelAlarm> ModelAlarm::withAlarmIds(QList<ModelAlarm> batch, const QList<ModelAlarm> &stored)
{
    QSet<int> used;
    for (const ModelAlarm &alarm : stored) {
        if (alarm.m_alarmId)
            used.insert(*alarm.m_alarmId);
    }
    // The batch's own identifiers are gathered before one is given out. With 0 stored and a batch
    // of one unnumbered alarm followed by alarm 1, the first gets 2; assigning in a single pass
    // would give it 1 as well.
    for (const ModelAlarm &alarm : batch) {
        if (alarm.m_alarmId)
            used.insert(*alarm.m_alarmId);
    }
    for (ModelAlarm &alarm : batch) {
        if (alarm.m_alarmId)
            continue;
        const int id = firstFreeAlarmId(used);
        // Recorded at once, or the next unnumbered alarm would get the same number.
        used.insert(id);
        alarm = ModelAlarm(alarm.m_alarmTime, alarm.m_channel, alarm.m_weekDays, id, alarm.m_alarmState);
    }
    return batch;
}

QString ModelAlarm::timeText(QTime time)
{
    return timeLocale().toString(time, QStringLiteral("h:mm AP"));
}

std::optional<QTime> ModelAlarm::parseTimeText(const QString &text)
{
    // The end is \z because $ would also match before a trailing newline. Hours have no leading
    // zero, so "07:05 AM" and "0:30 AM" are refused.
    static const QRegularExpression pattern(QStringLiteral("^(1[0-2]|[1-9]):([0-5][0-9]) (AM|PM)\\z"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // The remainder turns 12 into 0 before the afternoon's 12 hours are added: "12:05 AM" is 0:05,
    // "12:05 PM" is 12:05 and "7:05 PM" is 19:05.
    const int hour = match.captured(1).toInt() % 12 + (match.captured(3) == QLatin1String("PM") ? 12 : 0);
    return QTime(hour, match.captured(2).toInt());
}
