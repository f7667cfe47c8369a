/*
 * Ties SocketBase to the SONG stream through a fixed descriptor and adds no behaviour of its own.
 */
#pragma once

#include "app/sockets/socket_base.h"

// The song on air of a channel.
class SocketOnairSongInfoUpdate : public SocketBase
{
public:
    static constexpr Stream kStream{"SocketOnairSongInfoUpdate", "SONG", 0xFF, 0x00, false, true};

    // The caller's playing test goes on to the base, moved like both handlers.
    SocketOnairSongInfoUpdate(QString serverIP, int ch, int station, DataHandler onData, FailHandler onFail,
                              PlayingTest isPlayingState, QObject *parent = nullptr)
        : SocketBase(kStream, std::move(serverIP), ch, station, std::move(onData), std::move(onFail),
                     std::move(isPlayingState), parent)
    {
    }
};
