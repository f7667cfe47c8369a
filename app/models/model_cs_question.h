#pragma once

#include "app/models/model_fields.h"

#include <QJsonObject>
#include <QString>

// An FAQ entry, a usage tip or a one-to-one question with its answer: the customer-service
// centre's one shape.
class ModelCSQuestion
{
public:
    qint64 itemID = 0;
    int askType = 0;
    int csStatus = 0; // 1 answered, anything else waiting
    QString modDate;
    QString regDate;
    QString title;
    QString question;
    QString answer; // may hold link tokens "#(...)" and image tokens "#(img:...)"
    QString img;    // full image address, or "" when the entry has none

    static ModelCSQuestion fromJson(const QJsonObject &json);
    ModelFields fields() const;
    QJsonObject toJson() const { return modelfields::toObject(fields()); }

    bool operator==(const ModelCSQuestion &) const = default;
};
