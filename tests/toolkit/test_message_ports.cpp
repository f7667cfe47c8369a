/*
 * Checks that a message given to a SendPort arrives later, on the receiver's thread and in sending
 * order, and that a name stands for one port until its mapping is removed.
 */
#include "tests/support/test_helpers.h"
#include "toolkit/port_name_server.h"
#include "toolkit/receive_port.h"

#include <QThread>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <thread>

using testing_support::waitUntil;

namespace {

TEST(MessagePorts, MessagesFromAnyThreadArriveInOrderOnTheReceiversThread)
{
    toolkit::ReceivePort port;
    QList<QVariant> received;
    QList<QThread *> threads;
    QObject::connect(&port, &toolkit::ReceivePort::received, [&](const QVariant &message) {
        received.append(message);
        threads.append(QThread::currentThread());
    });
    const toolkit::SendPort sender = port.sendPort();
    ASSERT_TRUE(sender.send(QStringLiteral("first")));
    EXPECT_TRUE(received.isEmpty()); // never inside the sender
    // The thread gets its own copy of the sender, not a reference to the port.
    std::thread other([sender] {
        sender.send(QVariantMap{{QStringLiteral("n"), 2}});
        sender.send(3);
    });
    // Joined before the wait, so all three messages are sent before the order is checked.
    other.join();
    ASSERT_TRUE(waitUntil([&] { return received.size() == 3; }));
    EXPECT_EQ(received[0].toString(), QStringLiteral("first"));
    EXPECT_EQ(received[1].toMap().value(QStringLiteral("n")).toInt(), 2);
    EXPECT_EQ(received[2].toInt(), 3);
    for (QThread *thread : threads)
        EXPECT_EQ(thread, QThread::currentThread());

    // Closing the receiver is seen through a sender made earlier: send reports false from then on.
    port.close();
    EXPECT_FALSE(sender.isOpen());
    EXPECT_FALSE(sender.send(4));
}

TEST(MessagePorts, TheNameServerKeepsOnePortPerName)
{
    const QString name = QStringLiteral("test-port");
    // The mappings are static and outlast a test, so a leftover of this name is removed first.
    toolkit::PortNameServer::removePortNameMapping(name);
    EXPECT_FALSE(toolkit::PortNameServer::lookupPortByName(name).has_value());

    toolkit::ReceivePort first;
    toolkit::ReceivePort second;
    EXPECT_TRUE(toolkit::PortNameServer::registerPortWithName(first.sendPort(), name));
    // A taken name is refused, not replaced; the lookup below still finds the first port.
    EXPECT_FALSE(toolkit::PortNameServer::registerPortWithName(second.sendPort(), name));
    EXPECT_TRUE(toolkit::PortNameServer::lookupPortByName(name) == first.sendPort());
    EXPECT_TRUE(toolkit::PortNameServer::removePortNameMapping(name));
    EXPECT_FALSE(toolkit::PortNameServer::removePortNameMapping(name));
}

} // namespace
