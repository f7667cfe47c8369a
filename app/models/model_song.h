#pragma once

#include <QJsonObject>
#include <QString>

// A song: the one on air, or one entry of a song list. The replies of different lists
// name some keys differently; fromJson accepts every name.
class ModelSong
{
public:
    int order = 0;         // position in a list
    qint64 songProgPK = 0; // this playing of the song in a programme
    QString songID;        // a text of digits
    QString artist;
    QString title;
    int likeCnt = 0;
    QString linkURL;
    QString image;
    QString alterTitle;
    QString startTime; // "HH:MM"
    QString regDate;
    QString link;   // the same address as linkURL, written back under "Link"
    int myLike = 0; // 1 when the signed-in listener likes it

    static ModelSong fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const ModelSong &other) const = default;
};
