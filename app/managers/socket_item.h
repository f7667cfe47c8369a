#pragma once

#include "app/sockets/socket_base.h"

#include <QString>

#include <chrono>
#include <memory>

// One stream checked by the SocketManager: the listener it runs and how often.
struct SocketItem
{
    QString id; // stream code; at most one live item per code
    std::chrono::seconds duration{1};
    std::unique_ptr<SocketBase> socket; // owned; disposed when the item goes

    // Set by the scheduler.
    int triggeredPeriod = 1;
    int callCount = 0;
    bool removed = false;
    bool delayed = false;

    QString toString() const;

    // The item of one of the system's live streams, with its listener and period: "pc"
    // programme now (180 s), "vr" visible radio (60 s), "os" on-air song (10 s), "p" poll
    // (10 s), "nn" new notices (60 s), "c" chat (10 s). The playing test goes to the
    // listeners made with one ("pc", "os", "c"). Throws std::invalid_argument for another id.
    static SocketItem forStream(const QString &id, int ch, int station, const QString &serverIP, SocketBase::DataHandler onData,
                                SocketBase::FailHandler onFail, SocketBase::PlayingTest isPlaying = {});
};
