/*
 * Ties SocketBase to the NOTICE stream through a fixed descriptor and adds no behaviour of its
 * own.
 */
#pragma once

#include "app/sockets/socket_base.h"

// The new-notice signal of a channel.
class SocketNewNoticeUpdate : public SocketBase
{
public:
    static constexpr Stream kStream{"SocketNewNoticeUpdate", "NOTICE", 0xFB, 0x04, false, true};

    // Takes no playing test, so the base receives an empty one.
    SocketNewNoticeUpdate(QString serverIP, int ch, int station, DataHandler onData, FailHandler onFail,
                          QObject *parent = nullptr)
        : SocketBase(kStream, std::move(serverIP), ch, station, std::move(onData), std::move(onFail), {}, parent)
    {
    }
};
