#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <chrono>
#include <cstddef>
#include <optional>
#include <utility>

// A programme of a channel's day: its identity, its slot as two HHMM times and what the
// screens need to present it.
class ModelProgram
{
public:
    int station = 0; // region
    int ch = 0;      // channel, 0 to 2
    int pid = 0;
    QString pName;
    int start = 0; // HHMM
    int end = 0;   // HHMM; 2359 is read as 2400, the end of the day
    int postNo = 0;
    QString dispTime;
    int music = 0; // 1: the programme publishes its songs
    int genre = 0;
    int useHome = 0;   // 1: the programme has a home page
    int bgGrad = 50;   // on-air screen: background gradient position
    int bgMain = 4;    //                background picture
    int bgMainObj = 0; //                foreground picture, 0 for none
    int replayID = 0;
    int urbanLocal = 0; // non-zero: a regional programme, during which live data stays off
    QString imgPerson;
    QString imgTitle;
    QString imgThumb;
    QString subTitle;
    QString noticeChat;
    QString noticeProg;
    QString description;

    // A channel or station given here wins over the one in the JSON.
    static ModelProgram fromJson(const QJsonObject &json, std::optional<int> ch = std::nullopt,
                                 std::optional<int> station = std::nullopt);
    // A reply's programme list: the value must be a list of objects.
    static QList<ModelProgram> listFromJson(const QJsonValue &list, std::optional<int> ch, std::optional<int> station);

    QJsonObject toJson() const;
    // "{Station: 0, CH: 1, PID: 5, PName: ..., ...}" in the order of the JSON keys.
    QString toString() const;

    // HHMM as a duration from midnight; beyond 24:00 wraps once, 24:00 itself stays.
    static std::chrono::microseconds hhmmToDuration(int hhmm);
    std::chrono::microseconds startTimeInDuration() const { return hhmmToDuration(start); }
    std::chrono::microseconds endTimeInDuration() const { return hhmmToDuration(end); }

    bool isValid() const { return (pid != 0 || !pName.isEmpty()) && start != end; }
    ModelProgram copyWith(int newStart) const;

    // One programme is one PID in one slot; the name does not take part.
    bool operator==(const ModelProgram &other) const
    {
        return pid == other.pid && start == other.start && end == other.end;
    }
    std::size_t hashCode() const;

private:
    QList<std::pair<QString, QJsonValue>> fields() const;
};

std::size_t qHash(const ModelProgram &program, std::size_t seed = 0);
