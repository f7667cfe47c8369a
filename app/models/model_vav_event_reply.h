/*
 * Holds one reply under an event and converts it from and to JSON.
 */
#pragma once

#include "app/models/model_fields.h"

#include <QJsonObject>
#include <QString>

// A listener's reply under an event.
class ModelVavEventReply
{
public:
    QString modDate;
    qint64 replyID = 0;
    int userNo = 0;
    QString userID;
    QString dispName;
    QString content;

    static ModelVavEventReply fromJson(const QJsonObject &json);
    ModelFields fields() const;
    QJsonObject toJson() const { return modelfields::toObject(fields()); }

    // Compares the content too, so an edited reply is unequal despite its unchanged replyID.
    bool operator==(const ModelVavEventReply &) const = default;
};
