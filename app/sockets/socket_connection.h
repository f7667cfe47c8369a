#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// One client connection to the socket server, as the socket listeners see it. Production
// uses TcpSocketConnection; tests script the peer with their own implementation.
class SocketConnection : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<SocketConnection *()>;

    explicit SocketConnection(QObject *parent = nullptr);

    // Starts connecting; connected() or failed() follows.
    virtual void open(const QString &host, quint16 port) = 0;
    // Queues bytes for sending; false when they cannot be sent.
    virtual bool send(const QByteArray &bytes) = 0;
    // Closes after the bytes already queued have gone out and deletes this object once
    // closed. No signal is emitted any more.
    virtual void closeAndDelete() = 0;
    // Drops the connection at once and deletes this object later. No signal is emitted any
    // more.
    virtual void abortAndDelete() = 0;

    // The connection that the listeners open: a TcpSocketConnection unless a test installed
    // another factory (an empty factory restores the default).
    static SocketConnection *create();
    static void installFactory(Factory factory);

Q_SIGNALS:
    void connected();
    // One read, in order of arrival.
    void received(const QByteArray &bytes);
    // Connecting failed or the connection broke; the text says why.
    void failed(const QString &error);
    // The server closed the connection.
    void peerClosed();
};
