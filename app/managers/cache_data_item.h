#pragma once

#include "app/models/api_response.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <chrono>
#include <functional>

// One stream polled over HTTP by the CacheDataApiManager: which stream (id), for which channel
// and region, how often, where it may run, and who receives the replies.
struct CacheDataItem
{
    // Receives every successful reply; started without waiting.
    using Callback = std::function<QCoro::Task<void>(APIResponse<QJsonObject>)>;
    using PlayingTest = std::function<bool()>;

    QString id;   // stream code; at most one live item per code
    QString name; // for the log
    int ch = 0;
    int station = 0;
    std::chrono::seconds durarion{1};
    bool allowInBackground = false;
    bool allowInSimpleMode = false;
    PlayingTest isPlaying; // asked only while the application is in the background
    Callback callback;

    // Set by the scheduler.
    int triggeredPeriod = 1;
    int callCount = 0;
    bool removed = false;
    bool delayed = false;

    QString toString() const;

    // The item of one of the system's live streams, with its name, period and permissions:
    // "pc" programme now, "vr" visible radio, "os" on-air song, "p" poll, "nn" new notices,
    // "c" chat. The playing test is kept only for the streams that use one ("os", "c").
    // Throws std::invalid_argument for another id.
    static CacheDataItem forStream(const QString &id, int ch, int station, PlayingTest isPlaying, Callback callback);
};
