#pragma once

#include "app/models/model_fields.h"

#include <QJsonObject>
#include <QString>
#include <QTime>

#include <optional>

// The sleep timer: the time of day at which playback stops, and whether the timer is on.
// Kept in the preferences as the JSON text of this record.
class ModelStopper
{
public:
    std::optional<QTime> stopTime; // hour and minute only
    bool enabled = false;

    // Throws JsonTypeError when "enabled" is missing or not a boolean, or "stopTime" is
    // present and not a time text.
    static ModelStopper fromJson(const QJsonObject &json);
    // "stopTime" only when a stop time is set, then "enabled".
    ModelFields fields() const;
    QJsonObject toJson() const { return modelfields::toObject(fields()); }
    QString toJsonText() const { return modelfields::toOrderedJson(fields()); }

    bool operator==(const ModelStopper &) const = default;
};
