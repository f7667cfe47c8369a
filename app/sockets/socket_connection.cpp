/*
 * Chooses the connection create() hands out: the installed factory's result if one is set,
 * otherwise a new TcpSocketConnection without a parent.
 */
#include "app/sockets/socket_connection.h"

#include "app/sockets/tcp_socket_connection.h"

namespace {

SocketConnection::Factory &installedFactory()
{
    // Built on first use, so it exists even for a call made during static initialisation.
    static SocketConnection::Factory factory;
    return factory;
}

} // namespace

SocketConnection::SocketConnection(QObject *parent)
    : QObject(parent)
{
}

SocketConnection *SocketConnection::create()
{
    if (const auto &factory = installedFactory())
        return factory();
    return new TcpSocketConnection();
}

void SocketConnection::installFactory(Factory factory)
{
    installedFactory() = std::move(factory);
}
