#pragma once

#include <QJsonObject>
#include <QString>

// The visible-radio broadcast (a video stream of the studio) of a channel.
class ModelVisibleRadio
{
public:
    int ch = 0;
    int count = 0; // kept by the server, not interpreted
    qint64 liveID = 0;
    int startTime = 0; // HHMM
    int endTime = 0;   // HHMM; an end before the start is on the next day
    QString title;
    QString url1; // the stream that is played
    QString url2;

    static ModelVisibleRadio fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const ModelVisibleRadio &other) const = default;
};
