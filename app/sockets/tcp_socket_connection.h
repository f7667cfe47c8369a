#pragma once

#include "app/sockets/socket_connection.h"

class QTcpSocket;

// A SocketConnection on a QTcpSocket. Qt's own read buffer is bounded to one largest reply,
// so a server that floods the connection cannot make it hold more.
class TcpSocketConnection final : public SocketConnection
{
    Q_OBJECT
public:
    static constexpr qint64 kReadBufferSize = 6 + 32767;

    explicit TcpSocketConnection(QObject *parent = nullptr);

    void open(const QString &host, quint16 port) override;
    bool send(const QByteArray &bytes) override;
    void closeAndDelete() override;
    void abortAndDelete() override;

private:
    void silence();

    QTcpSocket *m_socket;
    bool m_peerClosed = false;
};
