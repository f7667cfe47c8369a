/*
 * Drives ConnectivityManager with a fake network source, a temporary preferences file, virtual
 * time and a local HTTP server. The first tests change the restriction preference or the network
 * kind and read the effect from Watched, which records dialogs and stop calls. The later ones call
 * isConnectionSuccess, which asks the configured probe addresses in turn and sums up the outcome
 * in a short text. Preferences and config are reached through global setters, so a test must set
 * them before the step that depends on them. Virtual time moves the guard and the timeouts, while
 * HTTP traffic still needs real events and therefore waitUntil.
 */
#include "app/managers/manager_connectivity.h"
#include "platform/app_config.h"
#include "platform/platform_services.h"
#include "testkit/fake_http_server.h"
#include "testkit/fake_time.h"
#include "tests/support/fake_connectivity.h"
#include "tests/support/test_helpers.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using fakes::FakeReply;
using platform::ConnectivityKind;
using testing_support::LogCapture;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

class ConnectivityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The global setter receives a pointer to a fixture member, so TearDown has to withdraw it
        // before the fixture and its preferences are destroyed.
        platform::installPreferences(&prefs);
        ASSERT_TRUE(server.listen());
    }
    void TearDown() override { platform::installPreferences(nullptr); }

    // Installs a newly built AppConfig, so everything except the probe addresses takes its default
    // value. Call it before isConnectionSuccess.
    void setProbes(const QStringList &addresses)
    {
        platform::AppConfig config;
        config.probeAddresses = addresses;
        platform::setConfig(config);
    }
    QString address(const QString &path) const { return server.origin().toString() + path; }

    // A manager whose dialogs and stops the test counts.
    struct Watched
    {
        explicit Watched(platform::IConnectivity &source)
            : manager(source)
        {
            // The presenter captures this, so a Watched must stay at the address where it was
            // built. It opens nothing: it keeps the message and the close callback, and the test
            // decides when the dialog's button is pressed by calling closeDialog. A later dialog
            // overwrites the callback of the one before.
            manager.setStopperDialogPresenter([this](const QString &message, std::function<void()> onClosed) {
                dialogs.append(message);
                closeDialog = std::move(onClosed);
            });
        }
        // Kept apart from the constructor so that a test can also observe the manager while no
        // stop action is installed.
        void installStopper()
        {
            manager.setStopperCallback([this]() -> QCoro::Task<void> {
                ++stops;
                co_return;
            });
        }
        ConnectivityManager manager;
        QStringList dialogs;
        std::function<void()> closeDialog;
        int stops = 0;
    };

    // Declaration order matters: prefs takes its file path from dir, so dir has to be constructed
    // first and destroyed last.
    QTemporaryDir dir;
    platform::Preferences prefs{dir.filePath(QStringLiteral("preferences.json"))};
    fakes::FakeHttpServer server;
    fakes::FakeConnectivity network{ConnectivityKind::wifi};
};

TEST_F(ConnectivityTest, OnlyMobileDataUnderTheWifiOnlyRestrictionIsRefusedAndTheDialogIsGuardedForTwoSeconds)
{
    struct Case
    {
        // Empty means the key is absent, which must behave like false. Despite the key's wording,
        // true is the value that refuses mobile data.
        std::optional<bool> restriction; // "RoziziDataNetworkAllow"
        ConnectivityKind kind;
        bool allowed;
    };
    const Case cases[] = {
        {{}, ConnectivityKind::mobile, true},
        {{}, ConnectivityKind::none, true},
        {false, ConnectivityKind::mobile, true},
        {true, ConnectivityKind::mobile, false},
        {true, ConnectivityKind::wifi, true},
        {true, ConnectivityKind::ethernet, true},
        {true, ConnectivityKind::none, true},
    };
    for (const Case &c : cases) {
        // An unset restriction is printed as -1, which keeps it apart from 0 for false and 1 for
        // true.
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.restriction ? int(*c.restriction) : -1).arg(platform::connectivityKindName(c.kind)).toStdString());
        // The preferences live through all rows, so an unset restriction has to be removed
        // explicitly or the value of an earlier row would remain.
        if (c.restriction)
            prefs.setBool(QStringLiteral("RoziziDataNetworkAllow"), *c.restriction);
        else
            prefs.remove(QStringLiteral("RoziziDataNetworkAllow"));
        network.setKind(c.kind);
        // Created before the manager and therefore destroyed after it, so the manager's whole life
        // runs on virtual time.
        fakes::VirtualTime time;
        Watched w(network);
        // The result tells whether there is a network, not whether it may be used: restricted
        // mobile data gives true here although communicationAllowed refuses it below.
        EXPECT_EQ(runTask(w.manager.initialize()), c.kind != ConnectivityKind::none);
        EXPECT_TRUE(w.manager.initCompleter().isCompleted());
        // A dialog raised during initialize would suppress the one expected below, so its guard is
        // left to run out and the list is emptied before counting starts.
        time.advance(ConnectivityManager::kStopperDialogGuardMs);
        w.dialogs.clear();

        EXPECT_EQ(w.manager.communicationAllowed(), c.allowed);
        EXPECT_EQ(w.dialogs.size(), c.allowed ? 0 : 1);
        if (c.allowed)
            continue;
        EXPECT_EQ(w.dialogs.first(), ConnectivityManager::kDefaultStopperMessage);
        // 1999 ms and then 1 ms bracket the guard's edge: at 1999 the second dialog is still held
        // back, at exactly 2000 it appears. The refusal itself holds throughout; the guard affects
        // the dialog alone.
        time.advance(1999);
        EXPECT_FALSE(w.manager.communicationAllowed()); // within two seconds: no second dialog
        EXPECT_EQ(w.dialogs.size(), 1);
        time.advance(1);
        EXPECT_FALSE(w.manager.communicationAllowed());
        EXPECT_EQ(w.dialogs.size(), 2);

        // Its button ends the guard at once; a new dialog gets its own two seconds.
        w.closeDialog();
        EXPECT_FALSE(w.manager.communicationAllowed());
        EXPECT_EQ(w.dialogs.size(), 3);
        // The third dialog opened at the moment the second was closed. It still counts as showing
        // after 1000 ms and no longer does after 2000 ms, without its button being pressed.
        time.advance(1000);
        EXPECT_TRUE(w.manager.isStopperDialogShowing());
        time.advance(1000);
        EXPECT_FALSE(w.manager.isStopperDialogShowing());
    }
}

TEST_F(ConnectivityTest, ALostConnectionStopsPlaybackAndShowsTheDialogOnce)
{
    fakes::VirtualTime time;
    Watched w(network);
    ASSERT_TRUE(runTask(w.manager.initialize()));

    // Before the main screen installs the stop action nothing is stopped.
    network.setKind(ConnectivityKind::none);
    network.setKind(ConnectivityKind::wifi);
    EXPECT_EQ(w.dialogs.size(), 0);

    // From here on the same wifi to none change has consequences, which shows that the installed
    // callback makes the difference.
    w.installStopper();
    LogCapture log;
    network.setKind(ConnectivityKind::none);
    EXPECT_EQ(w.stops, 1);
    EXPECT_EQ(w.dialogs, QStringList{ConnectivityManager::kDisconnectedStopperMessage});
    EXPECT_TRUE(log.contains(QStringLiteral("connection lost: ConnectivityResult.wifi -> ConnectivityResult.none")));

    // Lets the guard run out first. Otherwise a missing second dialog could be due to the guard
    // instead of to the unchanged kind.
    time.advance(ConnectivityManager::kStopperDialogGuardMs);
    network.setKind(ConnectivityKind::none); // none to none: nothing more
    EXPECT_EQ(w.stops, 1);
    EXPECT_EQ(w.dialogs.size(), 1);

    // A regained connection updates the result and stops nothing, so the stop count stays at 1.
    network.setKind(ConnectivityKind::ethernet);
    EXPECT_EQ(w.manager.connectivityResult(), ConnectivityKind::ethernet);
    // The spelling has to match the manager's log text exactly.
    EXPECT_TRUE(log.contains(QStringLiteral("Connectivity dicision timer cancel")));
    EXPECT_TRUE(log.contains(QStringLiteral("Connectivity Sentry observed connectivity changed.. ConnectivityResult.ethernet / restricted? false")));
    EXPECT_EQ(w.stops, 1);
}

TEST_F(ConnectivityTest, UnderTheRestrictionMovingToMobileDataStopsPlayback)
{
    prefs.setBool(QStringLiteral("RoziziDataNetworkAllow"), true);
    fakes::VirtualTime time;
    Watched w(network);
    // Installed before initialize, so the zero below also proves that starting on wifi under the
    // restriction stops nothing.
    w.installStopper();
    ASSERT_TRUE(runTask(w.manager.initialize()));
    EXPECT_EQ(w.stops, 0);

    LogCapture log;
    // Mobile data is still a connection, so this stop comes from the restriction, and the dialog
    // carries the default message instead of the one for a lost connection.
    network.setKind(ConnectivityKind::mobile);
    EXPECT_EQ(w.stops, 1);
    EXPECT_TRUE(log.contains(QStringLiteral("calling stopperCallback!")));
    EXPECT_EQ(w.dialogs, QStringList{ConnectivityManager::kDefaultStopperMessage});
}

TEST_F(ConnectivityTest, TheProbeAnswersSucOrTheKindAndTheLastFailure)
{
    // Answers plain text to a TLS client: its handshake fails.
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost));
    // One signal may stand for several waiting connections, so the loop takes them until
    // nextPendingConnection returns null. The sockets belong to the server and go with it.
    QObject::connect(&plain, &QTcpServer::newConnection, &plain, [&plain] {
        while (QTcpSocket *socket = plain.nextPendingConnection())
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    });
    server.route(QStringLiteral("/missing"), FakeReply::text("no such page", 404));
    server.route(QStringLiteral("/closed"), FakeReply::closeWithoutAnswer());
    // Nothing listens on this port, so connecting is refused at once instead of timing out.
    const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(fakes::FakeHttpServer::closedPort());
    const QString tls = QStringLiteral("https://127.0.0.1:%1/").arg(plain.serverPort());

    struct Case
    {
        const char *name;
        ConnectivityKind kind;
        QStringList probes;
        // Either SUC or two digits: the first stands for the network kind, the second for the last
        // failure. Mobile data with a refused probe followed by a failed TLS handshake gives 22; a
        // refusal as the last failure would end in 3, as in 43 for ethernet.
        const char *expected;
    };
    // The first row shows that a 404 is a success: a site that answers at all proves the
    // connection. It also shows that a failed probe does not end the search.
    const Case cases[] = {
        {"first refused, second answers 404", ConnectivityKind::ethernet, {refused, address(QStringLiteral("/missing"))}, "SUC"},
        {"all refused", ConnectivityKind::ethernet, {refused, refused, refused, refused}, "43"},
        {"no network at all", ConnectivityKind::none, {refused}, "03"},
        {"closed without an answer", ConnectivityKind::bluetooth, {address(QStringLiteral("/closed"))}, "33"},
        {"TLS handshake", ConnectivityKind::mobile, {refused, tls}, "22"},
        {"VPN", ConnectivityKind::vpn, {tls}, "92"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setProbes(c.probes);
        network.setKind(c.kind);
        ConnectivityManager manager(network);
        // A new capture per row keeps a line logged for an earlier row from satisfying the checks
        // below.
        LogCapture log;
        auto task = manager.isConnectionSuccess();
        // The probes use real sockets, so the event loop must run until the task is ready. runTask
        // then just takes out the result.
        ASSERT_TRUE(waitUntil([&] { return task.isReady(); }));
        EXPECT_EQ(runTask(std::move(task)), QString::fromLatin1(c.expected));
        const bool success = QString::fromLatin1(c.expected) == QLatin1String("SUC");
        EXPECT_TRUE(log.contains((success ? QStringLiteral("Internet Connection SUCCESS, ") : QStringLiteral("Internet Connection FAILED, "))
                                 + platform::connectivityKindName(c.kind)));
        // Written as an implication: rows whose first probe is not the refused address pass
        // without looking at the log.
        EXPECT_TRUE(c.probes.first() != refused || log.contains(QStringLiteral("http check fail: ") + refused + QStringLiteral(", ConnectionRefusedError")));
    }
}

TEST_F(ConnectivityTest, ProbesThatNeverAnswerTakeThreeSecondsEach)
{
    server.route(QStringLiteral("/silent"), FakeReply::never());
    server.route(QStringLiteral("/ok"), FakeReply::text("ok"));
    fakes::VirtualTime time;

    // Four copies of one address, so the number of requests to /silent tells which probe is under
    // way.
    setProbes(QStringList(4, address(QStringLiteral("/silent"))));
    ConnectivityManager manager(network);
    LogCapture log;
    auto task = manager.isConnectionSuccess();
    for (int sent = 1; sent <= 4; ++sent) {
        // Each site really is asked, one after the other.
        ASSERT_TRUE(waitUntil([&] { return server.requestsTo(QStringLiteral("/silent")).size() == sent; }));
        // Time moves after the request has arrived, so it counts against the probe under way.
        // Three steps of 3000 ms and one of 2999 make 11999 ms; the next millisecond ends the
        // fourth probe and the task.
        time.advance(sent < 4 ? 3000 : 2999);
    }
    EXPECT_FALSE(task.isReady());
    time.advance(1);
    ASSERT_TRUE(task.isReady());
    // The 1 stands for wifi, the fixture's starting kind, and the 0 for a last probe without a
    // response.
    EXPECT_EQ(runTask(std::move(task)), QStringLiteral("10"));
    EXPECT_EQ(log.count(QStringLiteral("http check fail: ") + address(QStringLiteral("/silent")) + QStringLiteral(", no response within 3000 ms")), 4);

    // A silent first site costs its three seconds, then the next one answers.
    setProbes({address(QStringLiteral("/silent")), address(QStringLiteral("/ok"))});
    auto second = manager.isConnectionSuccess();
    // Four requests are left from the first part, so the fifth is the one sent by this call.
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo(QStringLiteral("/silent")).size() == 5; }));
    time.advance(2999);
    EXPECT_FALSE(second.isReady());
    time.advance(1);
    // The answer of /ok comes over a real socket, so readiness has to be waited for here, unlike
    // the timeout above.
    ASSERT_TRUE(waitUntil([&] { return second.isReady(); }));
    EXPECT_EQ(runTask(std::move(second)), QStringLiteral("SUC"));
}

} // namespace
