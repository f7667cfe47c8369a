#pragma once

#include <QJsonObject>
#include <QString>

// One photo post of a programme's "from DJ" board. img and thumb are paths in the app-data
// server's photo folder or full addresses, as sent (see ModelUtils::roziziImagePhotoUrlParser).
class ModelProgPhoto
{
public:
    qint64 photoID = 0;
    QString modDate; // as the server writes it
    QString title;
    QString content;
    QString writer;
    QString img;
    QString thumb;
    int cntLike = 0;
    int cntShare = 0;
    int cntReply = 0;

    static ModelProgPhoto fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const ModelProgPhoto &other) const = default;
};
