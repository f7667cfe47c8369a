#pragma once

#include "app/managers/manager_app.h"
#include "app/sockets/socket_base.h"
#include "app/sockets/socket_connection.h"
#include "platform/platform_services.h"
#include "testkit/fake_socket_server.h"
#include "testkit/fake_time.h"
#include "tests/support/test_config.h"
#include "tests/support/test_helpers.h"
#include "toolkit/fire_and_forget.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

// The status code of the on-air song stream.
inline constexpr quint8 kSong = 0xFF;

// A peer that the test scripts by hand: it connects at once (or never) and hands the
// listener exactly the reads the test feeds it.
class ScriptedConnection : public SocketConnection
{
public:
    explicit ScriptedConnection(bool connects)
        : m_connects(connects)
    {
    }
    void open(const QString &, quint16) override
    {
        if (m_connects)
            Q_EMIT connected();
    }
    bool send(const QByteArray &bytes) override
    {
        sent.append(bytes);
        return true;
    }
    void closeAndDelete() override
    {
        closed = true;
        deleteLater();
    }
    void abortAndDelete() override
    {
        closed = true;
        deleteLater();
    }
    void feed(const QByteArray &bytes) { Q_EMIT received(bytes); }

    QList<QByteArray> sent;
    bool closed = false;

private:
    bool m_connects;
};

// Socket tests: virtual time, a fake socket server on loopback whose delays run on that
// time, the configuration pointing the socket port at it, and a captured log.
class SocketServerTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        AppManager::resetForTesting();
        AppManager::setAppRunningState(AppRunningState::normal);
        ASSERT_TRUE(server.listen());
        server.setDeferrer([](int ms, QObject *context, std::function<void()> fn) {
            if (ms <= 0)
                fn();
            else
                platform::scheduler().singleShot(ms, std::move(fn), context).detach();
        });
        platform::AppConfig settings = testing_support::testConfig();
        settings.socketPort = server.port();
        config.emplace(settings);
    }
    void TearDown() override
    {
        SocketConnection::installFactory({});
        AppManager::resetForTesting();
    }

    // Every connection the listeners open is scripted; connects says whether it connects.
    void scriptConnections(bool connects)
    {
        SocketConnection::installFactory([this, connects]() {
            auto *connection = new ScriptedConnection(connects);
            scripted = connection;
            return connection;
        });
    }

    // One check started and left running; its outcome is filled in when it ends.
    struct Check
    {
        bool done = false;
        QString outcome; // "ok", "timeout" or "connection: <error>"
    };
    std::shared_ptr<Check> start(SocketBase &socket)
    {
        auto check = std::make_shared<Check>();
        toolkit::fireAndForget([](SocketBase *s, std::shared_ptr<Check> c) -> QCoro::Task<void> {
            try {
                co_await s->call();
                c->outcome = QStringLiteral("ok");
            } catch (const SocketTimeoutError &) {
                c->outcome = QStringLiteral("timeout");
            } catch (const SocketConnectionError &e) {
                c->outcome = QStringLiteral("connection: ") + QString::fromUtf8(e.what());
            }
            c->done = true;
        }(&socket, check),
                               QStringLiteral("socket_test"));
        return check;
    }

    static QByteArray bytes(std::initializer_list<int> values)
    {
        QByteArray out;
        for (int v : values)
            out.append(static_cast<char>(v));
        return out;
    }

    fakes::VirtualTime time;
    fakes::FakeSocketServer server;
    std::optional<testing_support::ScopedConfig> config;
    testing_support::LogCapture log;
    QPointer<ScriptedConnection> scripted;
};
