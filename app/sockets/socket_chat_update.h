#pragma once

#include "app/sockets/socket_base.h"

// The live chat of a channel and region. Its payload carries other listeners' secret lines,
// so its text is never logged.
class SocketChatUpdate : public SocketBase
{
public:
    static constexpr Stream kStream{"SocketChatUpdate", "CHAT", 0xFE, 0x01, false, false};

    SocketChatUpdate(QString serverIP, int ch, int station, DataHandler onData, FailHandler onFail,
                     PlayingTest isPlayingState, QObject *parent = nullptr)
        : SocketBase(kStream, std::move(serverIP), ch, station, std::move(onData), std::move(onFail),
                     std::move(isPlayingState), parent)
    {
    }
};
