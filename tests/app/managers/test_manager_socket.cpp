/*
 * Drives the socket scheduler on virtual time against a fake socket server on loopback. Advancing
 * the clock by a second fires a tick; the check it starts talks to the server in real time, so the
 * tests wait for the tick to end before they look at results. The on-air song listener reports
 * through two callbacks, one recording the tc of delivered data and one counting fallbacks. Those
 * records, the log lines and the server's own counts show which path a check took.
 */
#include "app/apis/api_base.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_cache_data_api.h"
#include "app/managers/manager_socket.h"
#include "testkit/fake_http_server.h"
#include "tests/app/sockets/socket_test.h"

using testing_support::waitUntil;
using Script = fakes::FakeSocketServer::ReplyScript;

namespace {

class SocketSchedulerTest : public SocketServerTest
{
protected:
    void SetUp() override
    {
        SocketServerTest::SetUp();
        manager.setServerIP(QStringLiteral("127.0.0.1"));
        // The stream carries tc 5, the value the tests later expect in deliveredTcs.
        server.setStream(kSong, 0, 1, 5, QByteArrayLiteral(R"({"Title":"눈"})"));
    }

    // The on-air song of channel 1, region 0; its fallback counts and asks over HTTP when
    // an HTTP server is given.
    SocketItem songItem(fakes::FakeHttpServer *http = nullptr)
    {
        return SocketItem::forStream(
            QStringLiteral("os"), 1, 0, manager.serverIP(),
            [this](qint32 tc, QString) -> QCoro::Task<void> {
                deliveredTcs.push_back(tc);
                co_return;
            },
            [this, http]() -> QCoro::Task<void> {
                // Counted before the request is awaited, so the count holds without an HTTP server
                // or when the request fails.
                ++fallbacks;
                if (http)
                    co_await CacheDataApiManager::requestStream(QStringLiteral("os"), 1, 0);
            },
            [] { return true; });
    }

    // One tick, then the real traffic of its checks (which ask for no virtual time).
    void tickAndSettle()
    {
        time.advance(1000);
        ASSERT_TRUE(waitUntil([&] { return !manager.isTickRunning(); }));
    }

    SocketManager manager;
    // One entry per delivery, kept across ticks: its length shows how often data arrived.
    std::vector<qint32> deliveredTcs;
    int fallbacks = 0;
};

TEST_F(SocketSchedulerTest, TimeOutsLogTheirStateAndOnlyStateTwoFallsBackOnce)
{
    AuthManager::resetForTesting();
    APIBase::resetDefaultHttpHeaderForTesting();
    AuthManager::initializeDevice();
    fakes::FakeHttpServer http;
    ASSERT_TRUE(http.listen());
    // Any path gets this answer, so a wrong address would go unnoticed here; the path is compared
    // further down.
    http.setFallback([](const fakes::RecordedRequest &) { return fakes::FakeReply::json(R"({"Title":"눈"})"); });
    platform::AppConfig settings = testing_support::ScopedConfig::allAt(http.origin());
    // The settings were built from the HTTP server's origin, so the socket port has to point back
    // at the fake socket server.
    settings.socketPort = server.port();
    testing_support::ScopedConfig httpConfig(settings);

    struct Case
    {
        const char *name;
        Script status;
        Script data;
        // 2 is the status request followed by the data request; 1 means the check never got past
        // the status request.
        int expectedMessages; // at the server before the wait runs out
        QString disconnectLine;
        int fallbacks;
    };
    const Case cases[] = {
        {"data not answered", {}, {.action = Script::Action::NeverAnswer}, 2, "SONG + 2 Server Disconnect", 1},
        {"status not answered", {.action = Script::Action::NeverAnswer}, {}, 1, "SONG + 1 Server Disconnect", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.setStatusScript(c.status);
        server.setDataScript(c.data);
        server.clearRecords();
        http.clearRequests();
        log.clear();
        fallbacks = 0;
        toolkit::fireAndForget(manager.addSocket(songItem(&http)), QStringLiteral("test"));
        time.advance(1000);
        // The requests travel in real time. Moving the virtual clock before they arrive could end
        // the first case while it still waits for its status, giving state 1 instead of 2.
        ASSERT_TRUE(waitUntil([&] { return server.messages().size() >= c.expectedMessages; }));
        time.advance(3000);
        ASSERT_TRUE(waitUntil([&] { return !manager.isTickRunning(); }));
        EXPECT_TRUE(log.contains(c.disconnectLine));
        EXPECT_EQ(log.contains(QStringLiteral("DATA REQ Processing Fail...")), c.fallbacks > 0);
        EXPECT_EQ(fallbacks, c.fallbacks);
        EXPECT_TRUE(waitUntil([&] { return http.requests().size() >= c.fallbacks; }));
        // The condition never holds, so this pauses for the full 50 ms and lets a surplus request
        // show up. With no fallback expected, the wait above ends at once and proves nothing.
        waitUntil([] { return false; }, 50);
        ASSERT_EQ(http.requests().size(), c.fallbacks);
        if (c.fallbacks > 0) {
            EXPECT_EQ(http.requests().first().path, QStringLiteral("/50/01/InfoCache_OnAirSong.asp"));
        }
        EXPECT_TRUE(deliveredTcs.empty());
        manager.removeSocket(QStringLiteral("os"));
        // The removed item leaves the list on this tick, so the next case starts with a new
        // listener.
        time.advance(1000);
    }
}

TEST_F(SocketSchedulerTest, ConnectionErrorsAreLoggedWithoutFallback)
{
    ASSERT_TRUE(server.setRefusing(true));
    toolkit::fireAndForget(manager.addSocket(songItem()), QStringLiteral("test"));
    tickAndSettle();
    EXPECT_TRUE(log.contains(QStringLiteral("SONG SOCKET ERROR : ")));
    EXPECT_EQ(fallbacks, 0);

    // A swallowed connection attempt ends after 3 s, and the next due moment runs normally.
    scriptConnections(false);
    log.clear();
    time.advance(10000); // the item's next moment: tick 11
    time.advance(3000);
    EXPECT_TRUE(log.contains(QStringLiteral("SONG SOCKET ERROR : no connection within 3000 ms")));
    EXPECT_FALSE(manager.isTickRunning());
    EXPECT_EQ(fallbacks, 0);
}

TEST_F(SocketSchedulerTest, ReplacingAndRemovingDisposeTheListener)
{
    toolkit::fireAndForget(manager.addSocket(songItem()), QStringLiteral("test"));
    ASSERT_EQ(manager.sockets().size(), 1u);
    SocketBase *first = manager.sockets()[0]->socket.get();
    // A QPointer turns null when its object is destroyed, so the check below never touches freed
    // memory.
    QPointer<SocketBase> firstAlive(first);
    toolkit::fireAndForget(manager.addSocket(songItem()), QStringLiteral("test"));
    ASSERT_EQ(manager.sockets().size(), 1u);
    EXPECT_FALSE(firstAlive); // taken out and gone with its item
    SocketBase *second = manager.sockets()[0]->socket.get();

    tickAndSettle();
    // Two additions but one delivery: the replaced listener never ran.
    EXPECT_EQ(deliveredTcs, std::vector<qint32>{5});
    EXPECT_TRUE(log.contains(QStringLiteral("add new Socket [os (10s) SocketOnairSongInfoUpdate ch:1 station:0] callCount: 0")));

    manager.removeSocket(QStringLiteral("os"));
    EXPECT_FALSE(manager.isRegistered(QStringLiteral("os")));
    // Removal unregisters the id at once, but the listener lives until the next tick, so it can
    // still be read here.
    EXPECT_EQ(second->removed(), false);
    tickAndSettle();
    EXPECT_TRUE(manager.sockets().empty());
    EXPECT_TRUE(log.contains(QStringLiteral("is removed!")));
}

TEST_F(SocketSchedulerTest, AfterMidnightTheDataIsFetchedAgain)
{
    time.clock.setLocal(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 30), Qt::LocalTime));
    toolkit::fireAndForget(manager.addSocket(songItem()), QStringLiteral("test"));
    // Single settled seconds let each check finish its real traffic before the clock moves on. The
    // 35 steps run from 23:59:30 to 00:00:05, and the midnight reset of the tc makes the server's
    // unchanged 5 count as new.
    for (int second = 0; second < 35; ++second)
        tickAndSettle();
    // Fetched at 23:59:31, not changed at :41 and :51, fetched again at 00:00:01.
    EXPECT_EQ(deliveredTcs, (std::vector<qint32>{5, 5}));
    EXPECT_EQ(log.count(QStringLiteral("TC IS NOT UPDATED 5, 5")), 2);
}

TEST_F(SocketSchedulerTest, AnEmptyServerAddressIsRefused)
{
    manager.setServerIP(QString());
    EXPECT_EQ(manager.serverIP(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(log.contains(QStringLiteral("!!!!!!!SERVER IP FOR SOCKETS IS EMPTY!!!!!!!")));
}

TEST_F(SocketSchedulerTest, ClearingDisposesEveryListener)
{
    toolkit::fireAndForget(manager.addSocket(songItem()), QStringLiteral("test"));
    QPointer<SocketBase> listener(manager.sockets()[0]->socket.get());
    manager.dispose();
    EXPECT_TRUE(manager.sockets().empty());
    // Unlike removeSocket, this needs no tick to destroy the listener.
    EXPECT_FALSE(listener);
    EXPECT_TRUE(log.contains(QStringLiteral("SocketManager task clear")));
    time.advance(5000);
    // The item would have been due within the first second, so zero connections after five shows
    // that ticking has stopped.
    EXPECT_EQ(server.connectionCount(), 0);
}

} // namespace
