#pragma once

#include <QJsonObject>
#include <QString>

// The signal that the programme on air has posted a new notice or photo.
class ModelNotice
{
public:
    int ch = 0;
    int pid = 0;
    qint64 photoID = 0; // the newest photo
    QString changeTC;   // time code of the change

    static ModelNotice fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const ModelNotice &other) const = default;
};
