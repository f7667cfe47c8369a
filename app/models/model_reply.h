#pragma once

#include <QJsonObject>
#include <QString>

// One reply to a "to DJ" text, a "from DJ" photo, a podcast programme or an episode.
class ModelReply
{
public:
    QString modDate; // "yyyy-MM-dd", a blank and the time of day
    qint64 replyID = 0;
    int userNo = 0; // the author
    QString userID;
    QString dispName;
    QString content;
    int blocked = 0; // 1 when the reply is blocked
    int replyType = 0;
    int station = 0;
    int ch = 0;
    int progID = 0;
    QString progName;
    QString regDate;

    static ModelReply fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const ModelReply &other) const = default;
};
