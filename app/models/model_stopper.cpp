/*
 * Restores the sleep timer from its JSON and lists its fields for writing, leaving the time format
 * to ModelAlarm in both directions.
 */
#include "app/models/model_stopper.h"

#include "app/models/model_alarm.h"
#include "app/models/model_json.h"

ModelStopper ModelStopper::fromJson(const QJsonObject &json)
{
    ModelStopper r;
    if (const auto text = jsonread::optionalText(json, "stopTime")) {
        r.stopTime = ModelAlarm::parseTimeText(*text);
        // A text that does not parse is an error, whereas no text at all leaves stopTime unset.
        if (!r.stopTime)
            throw JsonTypeError(QStringLiteral("\"stopTime\" is not a time text: ") + *text);
    }
    const QJsonValue enabled = json.value(QLatin1String("enabled"));
    // toBool() turns a non-boolean such as 1 into false, which would silently switch the timer
    // off, hence the type check first.
    if (!enabled.isBool())
        throw JsonTypeError(QStringLiteral("enabled"), "a boolean", enabled);
    r.enabled = enabled.toBool();
    return r;
}

ModelFields ModelStopper::fields() const
{
    ModelFields out;
    if (stopTime)
        out.append({QStringLiteral("stopTime"), ModelAlarm::timeText(*stopTime)});
    out.append({QStringLiteral("enabled"), enabled});
    return out;
}
