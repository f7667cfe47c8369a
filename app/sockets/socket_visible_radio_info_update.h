/*
 * Ties SocketBase to the VISIBLE_RADIO stream through a fixed descriptor and adds no behaviour of
 * its own.
 */
#pragma once

#include "app/sockets/socket_base.h"

// The visible radio (the studio's video broadcast) of a channel.
class SocketVisibleRadioInfoUpdate : public SocketBase
{
public:
    static constexpr Stream kStream{"SocketVisibleRadioInfoUpdate", "VISIBLE_RADIO", 0xFD, 0x02, false, true};

    // The empty braces stand where other streams pass their playing test.
    SocketVisibleRadioInfoUpdate(QString serverIP, int ch, int station, DataHandler onData, FailHandler onFail,
                                 QObject *parent = nullptr)
        : SocketBase(kStream, std::move(serverIP), ch, station, std::move(onData), std::move(onFail), {}, parent)
    {
    }
};
