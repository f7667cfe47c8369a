#include "app/sockets/tcp_socket_connection.h"

#include <QTcpSocket>

TcpSocketConnection::TcpSocketConnection(QObject *parent)
    : SocketConnection(parent)
    , m_socket(new QTcpSocket(this))
{
    m_socket->setReadBufferSize(kReadBufferSize);
    connect(m_socket, &QTcpSocket::connected, this, &SocketConnection::connected);
    connect(m_socket, &QTcpSocket::readyRead, this, [this] {
        while (m_socket->bytesAvailable() > 0) {
            const QByteArray bytes = m_socket->read(kReadBufferSize);
            if (bytes.isEmpty())
                break;
            Q_EMIT received(bytes);
        }
    });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError) {
            if (!m_peerClosed) {
                m_peerClosed = true;
                Q_EMIT peerClosed();
            }
            return;
        }
        Q_EMIT failed(m_socket->errorString());
    });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        if (!m_peerClosed) {
            m_peerClosed = true;
            Q_EMIT peerClosed();
        }
    });
}

void TcpSocketConnection::open(const QString &host, quint16 port)
{
    m_socket->connectToHost(host, port);
}

bool TcpSocketConnection::send(const QByteArray &bytes)
{
    return m_socket->state() == QAbstractSocket::ConnectedState && m_socket->write(bytes) == bytes.size();
}

void TcpSocketConnection::silence()
{
    disconnect(m_socket, nullptr, this, nullptr);
    disconnect(this, nullptr, nullptr, nullptr);
}

void TcpSocketConnection::closeAndDelete()
{
    silence();
    if (m_socket->state() == QAbstractSocket::UnconnectedState) {
        deleteLater();
        return;
    }
    // The queued bytes go to the system now rather than at the next turn of the event loop,
    // so they are on their way even when the program ends first; the close waits for what
    // the system did not take yet. The object goes once the socket is closed.
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    m_socket->flush();
    m_socket->disconnectFromHost();
}

void TcpSocketConnection::abortAndDelete()
{
    silence();
    m_socket->abort();
    deleteLater();
}
