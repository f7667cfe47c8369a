#pragma once

#include <QJsonObject>
#include <QString>

// One text of a programme's "to DJ" board. Secret and blocked texts of other listeners
// arrive in full; the board decides who may open them, and their content is never logged.
class ModelToDJText
{
public:
    qint64 textID = 0;
    int textType = 0; // 0 a plain text, 1 a song request, 2 a secret text
    QString title;    // for a song request: the song's title, " - " and its artist
    QString content;
    QString reqSong; // the requested song's title, empty for the other kinds
    QString modDate;
    int userNo = 0; // the author
    QString userID;
    QString dispName;
    int cntReply = 0;
    int blocked = 0; // 1: only the author may open it

    bool isSecret() const { return textType == 2; }
    bool isBlocked() const { return blocked == 1; }

    static ModelToDJText fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const ModelToDJText &other) const = default;
};
