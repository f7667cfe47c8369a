#pragma once

#include "app/models/model_fields.h"

#include <QJsonObject>
#include <QString>

// A reply the listener wrote anywhere in the application, as the my page lists it.
class ModelMyReply
{
public:
    qint64 parentID = 0;
    qint64 replyID = 0;
    int replyType = 0; // 1 "from DJ" photo, 4 "to DJ" text, 5 podcast programme, 6 episode, else an event
    int station = 0;
    int ch = 0;
    int progID = 0;
    QString progName;
    QString regDate;
    QString content;
    QString reqSong;
    QString userID;
    QString dispName;
    int blocked = 0;

    static ModelMyReply fromJson(const QJsonObject &json);
    ModelFields fields() const;
    QJsonObject toJson() const { return modelfields::toObject(fields()); }
    QString toString() const { return modelfields::toOneLineText(fields()); }

    bool operator==(const ModelMyReply &) const = default;
};
