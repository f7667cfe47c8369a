#pragma once

#include <QJsonObject>
#include <QString>

// A poll with up to three choices: the live poll, its counts, or a poll of a programme's
// board. The three replies name some keys differently; fromJson accepts every name and
// toJson writes the live poll's names.
class ModelPoll
{
public:
    int ch = 0;
    int pid = 0;
    qint64 eventID = 0; // sent as "poll_ID" by the vote
    int eventType = 0;
    QString eventDate; // YYYYMMDD; "" when the reply names no date
    int startTime = 0;
    int endTime = 0;
    QString eventTitle;
    QString item1; // an empty choice does not exist
    QString item2;
    QString item3;
    int countItem1 = 0;
    int countItem2 = 0;
    int countItem3 = 0;

    static ModelPoll fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const ModelPoll &other) const = default;
};
