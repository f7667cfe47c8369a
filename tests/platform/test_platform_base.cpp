/*
 * Checks timers and the reading of the configuration. The FakeScheduler tests create a
 * fakes::VirtualTime first, after which platform::scheduler() runs on a clock the test moves with
 * advance(), so firing times are exact. The QtScheduler tests run on the real event loop and wait
 * for conditions under a time limit instead. Tests that need a complete configuration take a new
 * object from validConfig(), change it, and pass its JSON text to AppConfig::fromJson, which
 * returns a filled config or throws ConfigError.
 */
#include "platform/app_config.h"
#include "platform/platform_services.h"
#include "testkit/fake_time.h"
#include "tests/support/test_helpers.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using testing_support::runTask;

namespace {

TEST(FakeScheduler, FiresDueTimersInOrderOnVirtualTime)
{
    fakes::VirtualTime time;
    const qint64 start = time.clock.nowMsecsSinceEpoch();
    QStringList fired;
    auto at = [&](const char *name) {
        // The name is captured by value because the parameter of at() is gone when the timer
        // fires; the list and the clock are references to locals that outlive the timer handles.
        return [&fired, &time, start, name] {
            fired.append(QStringLiteral("%1@%2").arg(QLatin1String(name)).arg(time.clock.nowMsecsSinceEpoch() - start));
        };
    };
    // The handles stay in named variables because destroying one cancels its timer, as "dropped"
    // shows below. "tick" and "same" both fall due at 1000 and are expected in the order they were
    // registered.
    auto tick = platform::scheduler().periodic(1000, at("tick"));
    auto once = platform::scheduler().singleShot(1500, at("once"));
    auto same = platform::scheduler().singleShot(1000, at("same"));
    auto cancelled = platform::scheduler().singleShot(500, at("cancelled"));
    cancelled.cancel();
    {
        auto dropped = platform::scheduler().singleShot(200, at("dropped")); // handle destroyed: cancelled
    }
    auto detached = platform::scheduler().singleShot(2500, at("detached"));
    detached.detach(); // runs without a handle

    // The context dies before its timer is due at 2200, so "context" must be missing from the
    // list.
    QObject *context = new QObject;
    auto contextual = platform::scheduler().singleShot(2200, at("context"), context);
    delete context;

    // One millisecond short of 3000, so the periodic timer has fired at 1000 and 2000 but not a
    // third time.
    time.advance(2999);
    EXPECT_EQ(fired, (QStringList{"tick@1000", "same@1000", "once@1500", "tick@2000", "detached@2500"}));
    EXPECT_TRUE(tick.isActive());
    EXPECT_FALSE(once.isActive());
    // The clock ends at the full 2999, not at the last timer that fired, which was due at 2500.
    EXPECT_EQ(time.clock.nowMsecsSinceEpoch() - start, 2999);
    tick.cancel();
    // Were the periodic timer still active, this step to 7999 would add ticks at 3000, 4000, 5000,
    // 6000 and 7000.
    time.advance(5000);
    EXPECT_EQ(fired.size(), 5);
}

TEST(FakeScheduler, SleepResumesAfterItsTime)
{
    fakes::VirtualTime time;
    bool woke = false;
    // The flag is passed as a parameter, not captured: the lambda object is a temporary that is
    // gone while the coroutine is still suspended, and captures would go with it.
    auto task = [](bool &flag) -> QCoro::Task<void> {
        co_await platform::scheduler().sleep(3000);
        flag = true;
    }(woke);
    // The two steps pin the wake-up to exactly 3000: at 2999 the task still sleeps, and one more
    // millisecond resumes it.
    time.advance(2999);
    EXPECT_FALSE(woke);
    time.advance(1);
    EXPECT_TRUE(woke);
    EXPECT_TRUE(task.isReady());
}

TEST(QtScheduler, SingleShotAndPeriodicFireOnTheEventLoop)
{
    platform::QtScheduler scheduler;
    int ticks = 0;
    bool once = false;
    auto periodic = scheduler.periodic(5, [&] { ++ticks; });
    auto single = scheduler.singleShot(5, [&] { once = true; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return ticks >= 3 && once; }, 2000));
    EXPECT_FALSE(single.isActive());
    periodic.cancel();
    // The count is taken after cancel(), and the 30 ms wait leaves room for about six more periods
    // of 5 ms, so a timer still running would show.
    const int stopped = ticks;
    QTest::qWait(30);
    EXPECT_EQ(ticks, stopped);
}

// Paces that are multiples of one another settle on the same instants, so that a resting
// application wakes once for all of them instead of once for each.
TEST(QtScheduler, PacesThatAreMultiplesOfOneAnotherFireInTheSameWakeUp)
{
    platform::QtScheduler scheduler;
    // Each tick notes the wake-up it came in (the event loop's sleeps so far), not the clock: on
    // a busy machine two ticks of one wake-up can lie milliseconds apart.
    int wakeUps = 0;
    // Declared after the counter, so it is destroyed first and takes the connection with it before
    // the counter goes away.
    QObject watcher;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &watcher, [&] { ++wakeUps; });
    QList<int> quick;
    QList<int> slow;
    auto quickPace = scheduler.periodic(50, [&] { quick.append(wakeUps); });
    // Started out of step with the quick one.
    QTest::qWait(17);
    auto slowPace = scheduler.periodic(100, [&] { slow.append(wakeUps); });
    // They may take a second or so to settle on their instants. The loop sleeps between
    // wake-ups as the application's does.
    QEventLoop loop;
    // Ends the loop if the slow pace never reaches 25 ticks; the size check after exec() then
    // fails instead of the test hanging.
    QTimer limit;
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(testing_support::scaledLimitMs(20000));
    auto ending = scheduler.periodic(100, [&] {
        if (slow.size() >= 25)
            loop.quit();
    });
    loop.exec();
    ASSERT_GE(slow.size(), 25);
    // Without a single sleep every tick would carry the same number, and the comparison below
    // would pass without proving anything.
    ASSERT_GT(quick.last(), quick.first()) << "the event loop never slept";
    // Only the last five are compared, since the earlier ones may fall before the paces have
    // settled.
    for (const int at : slow.mid(slow.size() - 5))
        EXPECT_TRUE(quick.contains(at)) << "a slow tick in wake-up " << at << " came with no quick tick";
}

// Holds the required keys and leaves out the optional podcastHost. Each call parses a new object,
// so one case's edit cannot reach the next.
QJsonObject validConfig()
{
    return QJsonDocument::fromJson(R"({
        "servers": {"appData": "http://127.0.0.1:8001", "statistics": "http://127.0.0.1:8002",
                    "advertising": "http://127.0.0.1:8003", "memberService": "https://member.test/base/"},
        "podcastImageHost": "http://img.test", "streamHost": "https://stream.test", "socketPort": 9001,
        "updateServer": "http://update.test", "probeAddresses": ["https://a.test", "https://b.test"],
        "ipLookup": {"url": "https://ip.test/B551505/whois/ipas_country_code", "serviceKey": "k+y/=="},
        "helpDeskEmail": "help@desk.test"
    })")
        .object();
}

TEST(AppConfig, ReadsEveryKeyAndJoinsPathsToOrigins)
{
    const auto config = platform::AppConfig::fromJson(QJsonDocument(validConfig()).toJson());
    EXPECT_EQ(config.appDataOrigin.port(), 8001);
    EXPECT_EQ(config.socketPort, 9001);
    EXPECT_EQ(config.probeAddresses, (QStringList{"https://a.test", "https://b.test"}));
    EXPECT_EQ(config.ipLookupServiceKey, QStringLiteral("k+y/=="));
    EXPECT_EQ(config.helpDeskEmail, QStringLiteral("help@desk.test"));
    EXPECT_TRUE(config.podcastHostMarker.isEmpty()); // optional
    QJsonObject withHost = validConfig();
    withHost["podcastHost"] = QJsonObject{{"marker", "podhost"}, {"listenerPage", "https://host.test/listener"}};
    const auto hosted = platform::AppConfig::fromJson(QJsonDocument(withHost).toJson());
    EXPECT_EQ(hosted.podcastHostMarker, QStringLiteral("podhost"));
    EXPECT_EQ(hosted.podcastHostPage, QUrl(QStringLiteral("https://host.test/listener")));
    // The base path must survive the join: "/base/" and "/mobile/cs/x.asp" give
    // "/base/mobile/cs/x.asp" with a single slash, whereas resolving the second as a relative URL
    // would drop "/base".
    EXPECT_EQ(platform::AppConfig::join(config.appDataOrigin, QStringLiteral("/50/01/AppInfo_Check.asp")).toString(),
              QStringLiteral("http://127.0.0.1:8001/50/01/AppInfo_Check.asp"));
    EXPECT_EQ(platform::AppConfig::join(config.memberServiceOrigin, QStringLiteral("/mobile/cs/x.asp")).toString(),
              QStringLiteral("https://member.test/base/mobile/cs/x.asp"));
}

TEST(AppConfig, RejectsBrokenFilesWithAClearMessage)
{
    struct Case
    {
        const char *name;
        std::function<void(QJsonObject &)> edit;
        const char *message;
    };
    // A nested object is returned by value, so the first case has to put the changed copy back
    // under "servers". 70000 lies above 65535, the highest port.
    const Case cases[] = {
        {"missing server", [](QJsonObject &o) { auto s = o["servers"].toObject(); s.remove("statistics"); o["servers"] = s; },
         "servers.statistics"},
        {"not http", [](QJsonObject &o) { o["streamHost"] = "file:///etc/passwd"; }, "streamHost"},
        {"relative", [](QJsonObject &o) { o["updateServer"] = "/update"; }, "updateServer"},
        {"port", [](QJsonObject &o) { o["socketPort"] = 70000; }, "socketPort"},
        {"probes", [](QJsonObject &o) { o["probeAddresses"] = QJsonArray(); }, "probeAddresses"},
        {"key", [](QJsonObject &o) { o["ipLookup"] = QJsonObject{{"url", "https://ip.test"}}; }, "ipLookup.serviceKey"},
        {"help desk", [](QJsonObject &o) { o.remove("helpDeskEmail"); }, "helpDeskEmail"},
        {"help desk no address", [](QJsonObject &o) { o["helpDeskEmail"] = "help desk"; }, "helpDeskEmail"},
        {"host page", [](QJsonObject &o) { o["podcastHost"] = QJsonObject{{"marker", "m"}, {"listenerPage", "javascript:x"}}; },
         "podcastHost.listenerPage"},
        {"host marker", [](QJsonObject &o) { o["podcastHost"] = QJsonObject{{"listenerPage", "https://host.test"}}; },
         "podcastHost.marker"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject o = validConfig();
        c.edit(o);
        try {
            platform::AppConfig::fromJson(QJsonDocument(o).toJson());
            ADD_FAILURE() << "accepted";
        } catch (const platform::ConfigError &e) {
            // Only the key's path has to appear in the message, so the wording around it may
            // change.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(platform::AppConfig::fromJson("not json"), platform::ConfigError);
}

// The member service receives the password: plain http is allowed to this machine only.
TEST(AppConfig, TheMemberServiceIsHttpsUnlessItIsOnThisMachine)
{
    struct Case
    {
        const char *origin;
        bool allowed;
    };
    const Case cases[] = {
        {"https://member.test/base/", true},
        {"https://203.0.113.5", true},
        {"http://127.0.0.1:8004", true},
        {"http://127.10.20.30", true},
        {"http://[::1]:8004", true},
        {"http://localhost:8004", true},
        {"http://LOCALHOST", true},
        {"http://member.test", false},
        {"http://203.0.113.5", false},
        {"http://128.0.0.1", false},
        {"http://0.0.0.0", false},
        {"http://127.0.0.1.member.test", false},
        {"http://localhost.member.test", false},
        {"http://[::2]", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.origin);
        // Each origin is tried twice, directly here and then as part of a whole configuration, so
        // that the check and its use in fromJson agree.
        EXPECT_EQ(platform::isHttpsOrLoopback(QUrl(QString::fromLatin1(c.origin))), c.allowed);
        QJsonObject o = validConfig();
        QJsonObject servers = o["servers"].toObject();
        servers["memberService"] = QString::fromLatin1(c.origin);
        o["servers"] = servers;
        try {
            const auto config = platform::AppConfig::fromJson(QJsonDocument(o).toJson());
            EXPECT_TRUE(c.allowed);
            EXPECT_EQ(config.memberServiceOrigin, QUrl(QString::fromLatin1(c.origin)));
        } catch (const platform::ConfigError &e) {
            EXPECT_FALSE(c.allowed) << e.what();
            EXPECT_NE(std::string(e.what()).find("\"servers.memberService\" must be an https address"), std::string::npos)
                << e.what();
        }
    }
    // A loopback host does not excuse another scheme.
    EXPECT_FALSE(platform::isHttpsOrLoopback(QUrl(QStringLiteral("ftp://127.0.0.1"))));
}

TEST(AppConfig, ThePathComesFromTheCommandLineThenTheEnvironment)
{
    // Set before the first lookups, so they show that both spellings of --config win over the
    // variable.
    qputenv("DOD_CONFIG", "/env/dod.json");
    EXPECT_EQ(platform::AppConfig::configPathFrom({"app", "--config", "/a.json"}), QStringLiteral("/a.json"));
    EXPECT_EQ(platform::AppConfig::configPathFrom({"app", "--config=/b.json"}), QStringLiteral("/b.json"));
    EXPECT_EQ(platform::AppConfig::configPathFrom({"app"}), QStringLiteral("/env/dod.json"));
    qunsetenv("DOD_CONFIG");
    EXPECT_FALSE(platform::AppConfig::configPathFrom({"app"}).has_value());
}

} // namespace
