/*
 * Ties SocketBase to the POLL stream through a fixed descriptor and adds no behaviour of its own.
 */
#pragma once

#include "app/sockets/socket_base.h"

// The live poll of a channel.
class SocketPollUpdate : public SocketBase
{
public:
    static constexpr Stream kStream{"SocketPollUpdate", "POLL", 0xFC, 0x03, false, true};

    // Without a playing test parameter, the base gets an empty one.
    SocketPollUpdate(QString serverIP, int ch, int station, DataHandler onData, FailHandler onFail,
                     QObject *parent = nullptr)
        : SocketBase(kStream, std::move(serverIP), ch, station, std::move(onData), std::move(onFail), {}, parent)
    {
    }
};
