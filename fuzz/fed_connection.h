#pragma once

#include "app/sockets/socket_connection.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>

namespace fuzzing {

// A socket server peer that connects at once, keeps what the listener sends and hands the
// listener exactly the reads it is fed. install() makes every listener open one.
class FedConnection : public SocketConnection
{
public:
    void open(const QString &, quint16) override { Q_EMIT connected(); }
    bool send(const QByteArray &bytes) override
    {
        sent.append(bytes);
        return true;
    }
    void closeAndDelete() override { deleteLater(); }
    void abortAndDelete() override { deleteLater(); }
    void feed(const QByteArray &bytes) { Q_EMIT received(bytes); }

    static void install()
    {
        SocketConnection::installFactory([]() -> SocketConnection * {
            auto *connection = new FedConnection();
            last = connection;
            return connection;
        });
    }

    // The connection opened last, while it lives.
    static inline QPointer<FedConnection> last;
    // What the listeners sent, in order; the caller clears it.
    static inline QList<QByteArray> sent;
};

// Delivers the queued calls and deferred deletes that the last step posted.
inline void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace fuzzing
