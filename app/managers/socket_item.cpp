/*
 * Turns a stream code into a ready item, pairing the listener class for that code with its
 * checking period, and prints an item as one line of text. The handlers are moved through to the
 * new listener, which the item then owns. Nothing is started or scheduled here: the scheduler's
 * fields keep their header defaults.
 */
#include "app/managers/socket_item.h"

#include "app/sockets/socket_chat_update.h"
#include "app/sockets/socket_new_notice_update.h"
#include "app/sockets/socket_onair_song_info_update.h"
#include "app/sockets/socket_poll_update.h"
#include "app/sockets/socket_program_info_update.h"
#include "app/sockets/socket_visible_radio_info_update.h"

#include <stdexcept>

QString SocketItem::toString() const
{
    // Each arg() call fills the lowest marker still open, so the calls must stay in marker order.
    // The "s" after %2 is plain text, giving "(10s)". An item without a socket prints an empty
    // type name and -1 for channel and station.
    return QStringLiteral("[%1 (%2s) %3 ch:%4 station:%5] callCount: %6, triggeredPeriod: %7, removed: %8, delayed: %9")
        .arg(id)
        .arg(duration.count())
        .arg(socket ? socket->typeName() : QString())
        .arg(socket ? socket->ch() : -1)
        .arg(socket ? socket->station() : -1)
        .arg(callCount)
        .arg(triggeredPeriod)
        .arg(removed ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(delayed ? QStringLiteral("true") : QStringLiteral("false"));
}

SocketItem SocketItem::forStream(const QString &id, int ch, int station, const QString &serverIP, SocketBase::DataHandler onData,
                                 SocketBase::FailHandler onFail, SocketBase::PlayingTest isPlaying)
{
    SocketItem item;
    item.id = id;
    // Exactly one branch runs, so moving the handlers in several branches never uses one twice.
    // Codes are compared whole and with case: "p" does not match "pc".
    if (id == QLatin1String("pc")) {
        item.duration = std::chrono::seconds(180);
        item.socket = std::make_unique<SocketProgramInfoUpdate>(serverIP, ch, station, std::move(onData), std::move(onFail),
                                                                std::move(isPlaying));
    } else if (id == QLatin1String("vr")) {
        item.duration = std::chrono::seconds(60);
        item.socket = std::make_unique<SocketVisibleRadioInfoUpdate>(serverIP, ch, station, std::move(onData), std::move(onFail));
    } else if (id == QLatin1String("os")) {
        item.duration = std::chrono::seconds(10);
        item.socket = std::make_unique<SocketOnairSongInfoUpdate>(serverIP, ch, station, std::move(onData), std::move(onFail),
                                                                  std::move(isPlaying));
    } else if (id == QLatin1String("p")) {
        // Every 10 s over the socket, although the poll is polled over HTTP every 60 s.
        item.duration = std::chrono::seconds(10);
        item.socket = std::make_unique<SocketPollUpdate>(serverIP, ch, station, std::move(onData), std::move(onFail));
    } else if (id == QLatin1String("nn")) {
        item.duration = std::chrono::seconds(60);
        item.socket = std::make_unique<SocketNewNoticeUpdate>(serverIP, ch, station, std::move(onData), std::move(onFail));
    } else if (id == QLatin1String("c")) {
        item.duration = std::chrono::seconds(10);
        item.socket = std::make_unique<SocketChatUpdate>(serverIP, ch, station, std::move(onData), std::move(onFail),
                                                         std::move(isPlaying));
    } else {
        // An unknown code ends here, so no caller receives an item whose socket is null.
        throw std::invalid_argument("no socket stream \"" + id.toStdString() + '"');
    }
    // The unique_ptr member makes the item move-only, so it leaves by move and the listener has
    // one owner throughout.
    return item;
}
