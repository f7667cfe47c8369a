#pragma once

#include "app/models/model_fields.h"

#include <QJsonObject>
#include <QString>

// The listener's check-ins in one programme, for the my page.
class ModelMyAttend
{
public:
    QString pid; // the server sends the programme id as a text of digits
    int attendCnt = 0;
    QString progName;
    QString dispTime;
    QString thumb; // relative to the programme image folder

    static ModelMyAttend fromJson(const QJsonObject &json);
    ModelFields fields() const;
    QJsonObject toJson() const { return modelfields::toObject(fields()); }

    bool operator==(const ModelMyAttend &) const = default;
};
