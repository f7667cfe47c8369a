#pragma once

#include "app/models/model_fields.h"

#include <QJsonObject>
#include <QString>

// A text the listener wrote to a programme's "to DJ" board, as the my page lists it.
class ModelMyText
{
public:
    qint64 textID = 0;
    int textType = 0; // 0 normal, 1 song request, 2 secret, 3 story
    int station = 0;
    int ch = 0;
    int progID = 0;
    QString progName;
    QString regDate;
    QString title;
    QString content;
    QString reqSong;
    int cntReply = 0;
    QString userID;
    QString dispName;
    int blocked = 0; // as the server sends it

    static ModelMyText fromJson(const QJsonObject &json);
    ModelFields fields() const;
    QJsonObject toJson() const { return modelfields::toObject(fields()); }
    QString toString() const { return modelfields::toOneLineText(fields()); }

    bool operator==(const ModelMyText &) const = default;
};
