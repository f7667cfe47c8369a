#pragma once

#include "app/models/model_fields.h"

#include <QJsonObject>
#include <QString>

// A radio programme the listener subscribed to.
class ModelSubscribeProg
{
public:
    int ch = 0;
    int pid = 0;
    QString progName;
    QString dispTime;
    QString thumb; // relative to the programme image folder; "" when the programme has none

    static ModelSubscribeProg fromJson(const QJsonObject &json);
    ModelFields fields() const;
    QJsonObject toJson() const { return modelfields::toObject(fields()); }

    bool operator==(const ModelSubscribeProg &) const = default;
};
