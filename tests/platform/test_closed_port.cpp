#include "testkit/fake_http_server.h"
#include "testkit/wait.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

// A "down" server's port must stay refused for the whole run: tests run side by side, and a
// port that was only free for a moment is soon taken by another test's server, which answers.
TEST(ClosedPort, RefusesConnectionsAndNoServerCanTakeItOver)
{
    const quint16 port = fakes::FakeHttpServer::closedPort();
    ASSERT_NE(port, 0);

    QTcpServer other;
    EXPECT_FALSE(other.listen(QHostAddress::LocalHost, port));

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_FALSE(socket.waitForConnected(testing_support::scaledWaitMs(5000)));
    EXPECT_EQ(socket.error(), QAbstractSocket::ConnectionRefusedError);
}
