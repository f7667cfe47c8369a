#pragma once

#include "app/models/model_fields.h"

#include <QJsonObject>
#include <QString>

// An event, performance or notice published by the broadcaster. Image paths are kept as the
// server sends them; the screens complete them with the event image folder.
class ModelVavEvent
{
public:
    qint64 eventID = 0;
    int eventType = 0; // 1 event, 2 performance, 3 notice
    QString modDate;
    QString title;
    QString content;
    QString img;
    QString thumb;
    QString linkURL; // "" for none

    static ModelVavEvent fromJson(const QJsonObject &json);
    ModelFields fields() const;
    QJsonObject toJson() const { return modelfields::toObject(fields()); }

    bool operator==(const ModelVavEvent &) const = default;
};
