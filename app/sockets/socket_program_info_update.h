#pragma once

#include "app/sockets/socket_base.h"

// The programme on air and the one after it; the only stream checked in simple mode.
class SocketProgramInfoUpdate : public SocketBase
{
public:
    static constexpr Stream kStream{"SocketProgramInfoUpdate", "PROGRAM_NOW", 0xFA, 0x05, true, true};

    SocketProgramInfoUpdate(QString serverIP, int ch, int station, DataHandler onData, FailHandler onFail,
                            PlayingTest isPlayingState, QObject *parent = nullptr)
        : SocketBase(kStream, std::move(serverIP), ch, station, std::move(onData), std::move(onFail),
                     std::move(isPlayingState), parent)
    {
    }
};
