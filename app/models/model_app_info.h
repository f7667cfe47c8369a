#pragma once

#include <QJsonObject>
#include <QString>

// What the server tells the application at every start: whether it is in service, which
// live streams must be polled over HTTP, where the socket server is, the heartbeat timing
// and the advertising and review switches. The record keeps exactly what the server sent;
// whoever applies it decides what a 0 means (a heartbeat period of 0 is "not set").
class ModelAppInfo
{
public:
    int noAD = 0;
    int severCheck = 0;
    int severState = 0;
    int hBPeriod = 0;
    int hBStartSec = 0;
    int severVer = 0;
    int webOnlyChat = 0;
    int webOnlyProgNow = 0;
    int webOnlyOnAirSong = 0;
    int webOnlyVisibleRadio = 0;
    int webOnlyPoll = 0;
    int webOnlyNew = 0;
    QString socketIP;

    static ModelAppInfo fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const ModelAppInfo &other) const = default;
};
