#pragma once

#include <QJsonObject>
#include <QString>

// One line of a programme's live chat.
class ModelTalk
{
public:
    qint64 talkID = 0;
    int userNo = 0;   // the writer
    int protoVer = 0; // protocol version of the writer's client
    QString userID;
    QString dispName;
    int talkType = 0; // 0 text only, 1 emoticon only, 2 text with emoticon
    int whisper = 0;  // 1: a secret line, shown only to its writer
    int emoClass = 0;
    int emoCode = 0;
    QString talkText;
    QString regTime; // as the server writes it

    bool isSecret() const { return whisper == 1; }

    static ModelTalk fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const ModelTalk &other) const = default;
};
