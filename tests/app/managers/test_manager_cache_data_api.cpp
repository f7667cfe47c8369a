/*
 * Checks the polling manager against scripted replies on virtual time: when items are asked, when
 * their callbacks run, and how additions, replacements and removals take effect around a running
 * tick. The fixture tests build a manager on the scripted requester, add items without awaiting
 * them and then move the clock. The requester notes the ids it was asked for and the callbacks
 * note their run times, and the assertions compare those records with the expected ones. The last
 * test does without the fixture and sends the stream requests to a local fake HTTP server to check
 * their paths and queries.
 */
#include "app/apis/api_base.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_cache_data_api.h"
#include "platform/platform_services.h"
#include "testkit/fake_http_server.h"
#include "testkit/fake_time.h"
#include "tests/support/test_config.h"
#include "tests/support/test_helpers.h"
#include "toolkit/fire_and_forget.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

using testing_support::LogCapture;
using testing_support::waitUntil;

namespace {

using Response = CacheDataApiManager::Response;

// Items answer from a script: each ask takes the next delay of its id (0 when none is left),
// on virtual time. Every run of an item's callback is recorded with its virtual time.
class PollingTest : public ::testing::Test
{
public:
    // The simple mode flag and the running state are static in AppManager, so they are reset on
    // both sides of a test; otherwise the values set by the last mode case would reach the next
    // test.
    void SetUp() override { AppManager::resetForTesting(); }
    void TearDown() override { AppManager::resetForTesting(); }

    // The returned coroutine captures the fixture and works on its members, so a test can change
    // delays or failing after the manager is built and the next ask follows the change. The
    // manager must not outlive the fixture.
    CacheDataApiManager::Requester scriptedRequester()
    {
        return [this](QString id, int ch, int station) -> QCoro::Task<std::optional<Response>> {
            asked.push_back(id);
            qint64 delay = 0;
            // Indexing creates an empty queue for an id without a script, which leaves the delay
            // at 0.
            if (auto &queue = delays[id]; !queue.empty()) {
                delay = queue.front();
                queue.erase(queue.begin());
            }
            // Without a delay the coroutine never suspends, so the reply is there within the tick
            // that asked for it and the callback records the tick's own time.
            if (delay > 0)
                co_await platform::scheduler().sleep(delay);
            Response response;
            // A failed reply is still a Response, with success false and no value; it is not an
            // empty optional.
            response.success = !failing.contains(id);
            if (response.success)
                response.value = QJsonObject{{QStringLiteral("ch"), ch}, {QStringLiteral("station"), station}};
            co_return response;
        };
    }

    // An item whose callback records its label and the virtual time of each run.
    CacheDataItem item(const QString &id, int periodSeconds, const QString &label = {})
    {
        CacheDataItem made;
        made.id = id;
        made.name = id;
        made.durarion = std::chrono::seconds(periodSeconds);
        // Both permissions are given so that the app mode never holds these items back and the
        // counting alone decides when they run.
        made.allowInBackground = true;
        made.allowInSimpleMode = true;
        const QString name = label.isEmpty() ? id : label;
        made.callback = [this, name](Response) -> QCoro::Task<void> {
            runs[name].push_back(time.scheduler.elapsed());
            co_return;
        };
        return made;
    }

    // One clock serves the whole test and is never set back, so times in runs count from the start
    // of the test and not from the creation of a manager.
    fakes::VirtualTime time;
    std::map<QString, std::vector<qint64>> delays;
    std::set<QString> failing;
    std::vector<QString> asked;
    std::map<QString, std::vector<qint64>> runs;
};

// Each case plays its steps against a fresh manager and compares all recorded run times at the
// end. A missing run, an extra run or a run at another tick therefore fails alike.
TEST_F(PollingTest, CountingRules)
{
    struct Step
    {
        qint64 at; // virtual ms
        std::function<void(PollingTest &, CacheDataApiManager &)> action;
    };
    struct Case
    {
        const char *name;
        std::vector<Step> steps;
        // Virtual ms since the case began, like the step times; it must not lie before the last
        // step.
        qint64 until;
        std::map<QString, std::vector<qint64>> expected;
    };
    const auto add = [](const QString &id, int period, const QString &label = {}) {
        return [=](PollingTest &t, CacheDataApiManager &m) { toolkit::fireAndForget(m.addCacheDataApi(t.item(id, period, label)), QStringLiteral("test")); };
    };
    // With {1500, remove("a")} and a period of 1 s, the item has run at 1000 and is gone before
    // the tick at 2000, so one run is expected.
    const auto remove = [](const QString &id) { return [=](PollingTest &, CacheDataApiManager &m) { m.removeCacheDataApi(id); }; };
    const Case cases[] = {
        {"first run at the first tick, then every period", {{0, add("a", 10)}}, 25000, {{"a", {1000, 11000, 21000}}}},
        // x's first reply takes 2.5 s (its callback runs at 3.5 s): ticks 2 and 3 are busy. y
        // fell due at tick 2 (its first moment) and runs once, right after x; the periods stay
        // aligned to the ticks.
        {"busy ticks mark and the delayed item runs once",
         {{0, [](PollingTest &t, CacheDataApiManager &m) {
               // Only the first ask of x is slow; the queue is then empty, and the run at 11000 is
               // answered at once.
               t.delays["x"] = {2500};
               toolkit::fireAndForget(m.addCacheDataApi(t.item("x", 10)), QStringLiteral("test"));
               toolkit::fireAndForget(m.addCacheDataApi(t.item("y", 2)), QStringLiteral("test"));
           }}},
         12000,
         {{"x", {3500, 11000}}, {"y", {3500, 5000, 7000, 9000, 11000}}}},
        {"removed before its first run still runs once", {{0, add("a", 10)}, {0, remove("a")}}, 5000, {{"a", {1000}}}},
        {"removed after running is not run again", {{0, add("a", 1)}, {1500, remove("a")}}, 5000, {{"a", {1000}}}},
        // clang-format off
        {"a new item of the same id replaces the old one and starts counting anew",
         {{0, add("a", 10, "old")}, {5500, add("a", 10, "new")}},
         20000,
         {{"old", {1000}}, {"new", {6000, 16000}}}},
        // clang-format on
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        runs.clear();
        delays.clear();
        CacheDataApiManager manager(scriptedRequester());
        // The clock goes on from case to case, so the start is kept and subtracted from the
        // recorded times below.
        const qint64 start = time.scheduler.elapsed();
        qint64 now = 0;
        for (const Step &step : c.steps) {
            // Steps must stand in ascending order, since only the difference to the previous one
            // is advanced: steps at 0 and 5500 advance by 0 and then by 5500.
            time.advance(step.at - now);
            now = step.at;
            step.action(*this, manager);
        }
        time.advance(c.until - now);
        // Turns absolute times into times since the start of the case: a run at 26000 in a case
        // begun at 25000 becomes 1000.
        for (auto &[label, times] : runs) {
            for (qint64 &t : times)
                t -= start;
        }
        EXPECT_EQ(runs, c.expected);
    }
}

// No tick is running here, so additions show in the list without any time passing. Adding a again
// drops the first a and appends the new one, which leaves b and then a with a period of 60.
TEST_F(PollingTest, ReplacementLeavesOneItemAtTheEndAndRemovalShowsAtOnce)
{
    CacheDataApiManager manager(scriptedRequester());
    toolkit::fireAndForget(manager.addCacheDataApi(item("a", 10)), QStringLiteral("test"));
    toolkit::fireAndForget(manager.addCacheDataApi(item("b", 10)), QStringLiteral("test"));
    toolkit::fireAndForget(manager.addCacheDataApi(item("a", 60)), QStringLiteral("test"));
    ASSERT_EQ(manager.cacheDataApis().size(), 2u);
    EXPECT_EQ(manager.cacheDataApis()[0]->id, QStringLiteral("b"));
    EXPECT_EQ(manager.cacheDataApis()[1]->triggeredPeriod, 60);

    manager.removeCacheDataApi(QStringLiteral("b"));
    EXPECT_FALSE(manager.isRegistered(QStringLiteral("b")));
    // The removed item is no longer registered but keeps its place in the list until the next tick
    // has passed.
    EXPECT_EQ(manager.cacheDataApis().size(), 2u);
    time.advance(1000);
    EXPECT_EQ(manager.cacheDataApis().size(), 1u);
}

TEST_F(PollingTest, AdditionsDuringATickJoinWhenItEnds)
{
    // Asked at the tick at 1000, the slow item answers at 4000 and keeps the tick running in
    // between.
    delays["slow"] = {3000};
    CacheDataApiManager manager(scriptedRequester());
    toolkit::fireAndForget(manager.addCacheDataApi(item("slow", 60)), QStringLiteral("test"));
    time.advance(1000);
    ASSERT_TRUE(manager.isTickRunning());
    toolkit::fireAndForget(manager.addCacheDataApi(item("late", 60)), QStringLiteral("test"));
    // The late item is accepted but stays out of the list while the tick is busy.
    EXPECT_EQ(manager.cacheDataApis().size(), 1u);
    time.advance(3000);
    ASSERT_EQ(manager.cacheDataApis().size(), 2u);
    EXPECT_EQ(runs["late"], std::vector<qint64>{4000}); // the first free tick
}

TEST_F(PollingTest, FailedRepliesReachNoCallbackAndStillCountAsARun)
{
    failing.insert(QStringLiteral("a"));
    CacheDataApiManager manager(scriptedRequester());
    toolkit::fireAndForget(manager.addCacheDataApi(item("a", 10)), QStringLiteral("test"));
    // The ticks at 1000 and 11000 both ask. If a failure did not count as a run, the item would be
    // asked again before its 10 s were over and the list would hold more than two ids.
    time.advance(12000);
    EXPECT_EQ(asked, (std::vector<QString>{"a", "a"}));
    EXPECT_TRUE(runs.empty());
}

TEST_F(PollingTest, SimpleModeAndBackgroundHoldItemsBack)
{
    struct Case
    {
        const char *name;
        bool simpleMode;
        AppRunningState state;
        bool playing;
        std::vector<QString> asked;
        QString logLine;
    };
    // The ids appear in the order they were added, because the comparison of the asked lists
    // depends on order.
    const Case cases[] = {
        {"normal", false, AppRunningState::normal, false, {"pc", "vr", "os", "c"}, {}},
        {"simple mode", true, AppRunningState::normal, true, {"pc"}, "OnAir Song / 간편모드 / 데이터 요청 제한"},
        {"background, playing", false, AppRunningState::background, true, {"pc", "c"}, "OnAir Song / 백그라운드 / 데이터 요청 제한"},
        {"background, stopped", false, AppRunningState::background, false, {"pc"}, "Chat / 백그라운드 + 재생중단 / 데이터 요청 제한"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AppManager::isSimpleMode = c.simpleMode;
        AppManager::setAppRunningState(c.state);
        asked.clear();
        LogCapture log;
        CacheDataApiManager manager(scriptedRequester());
        // The item's question about playback gets its own copy of the value, fixed for the case.
        const bool playing = c.playing;
        for (const char *id : {"pc", "vr", "os", "c"})
            toolkit::fireAndForget(manager.addCacheDataApi(CacheDataItem::forStream(QString::fromLatin1(id), 0, 0, [playing] { return playing; }, {})), QStringLiteral("test"));
        time.advance(1000);
        EXPECT_EQ(asked, c.asked);
        if (!c.logLine.isEmpty()) {
            EXPECT_TRUE(log.contains(c.logLine));
        }
        // A held-back moment is not repeated at the next tick.
        asked.clear();
        // This holds for the normal case too: the streams asked at the first tick have periods
        // longer than one tick.
        time.advance(1000);
        EXPECT_TRUE(asked.empty());
    }
}

TEST(PollingStreams, EachStreamAsksItsEndpointOnce)
{
    AuthManager::resetForTesting();
    APIBase::resetDefaultHttpHeaderForTesting();
    AuthManager::initializeDevice();
    fakes::FakeHttpServer server;
    ASSERT_TRUE(server.listen());
    testing_support::ScopedConfig config(testing_support::ScopedConfig::allAt(server.origin()));
    // Every path gets the same good answer, so a wrong path is not noticed by the reply but by the
    // recorded request.
    server.setFallback([](const fakes::RecordedRequest &) { return fakes::FakeReply::json(R"({"ok":1})"); });

    const struct
    {
        const char *id;
        const char *path;
        // Compared as a list, so the order of the parameters counts as well as their values.
        QList<std::pair<QString, QString>> query;
    } streams[] = {
        {"pc", "/50/01/InfoCache_ProgNow.asp", {{"station", "5"}, {"ch", "2"}}},
        {"vr", "/50/01/InfoCache_VisibleRadio.asp", {{"ch", "2"}}},
        {"os", "/50/01/InfoCache_OnAirSong.asp", {{"ch", "2"}}},
        {"p", "/50/01/InfoCache_Poll.asp", {{"ch", "2"}}},
        {"nn", "/50/01/InfoCache_New.asp", {{"ch", "2"}}},
        {"c", "/50/01/InfoCache_Chat.asp", {{"station", "5"}, {"ch", "2"}}},
    };
    for (const auto &stream : streams) {
        SCOPED_TRACE(stream.id);
        // Leaves only this stream's request in the record, which lets the count of one and first()
        // refer to it.
        server.clearRequests();
        const auto response = testing_support::runTask(CacheDataApiManager::requestStream(QString::fromLatin1(stream.id), 2, 5));
        ASSERT_TRUE(response.has_value());
        EXPECT_TRUE(response->success);
        ASSERT_EQ(server.requests().size(), 1);
        EXPECT_EQ(server.requests().first().path, QString::fromLatin1(stream.path));
        EXPECT_EQ(server.requests().first().query, stream.query);
    }
    // An unknown id gives an empty optional and sends nothing: the one request still recorded is
    // that of the last stream in the table.
    EXPECT_FALSE(testing_support::runTask(CacheDataApiManager::requestStream(QStringLiteral("zz"), 0, 0)).has_value());
    EXPECT_EQ(server.requests().size(), 1);
}

} // namespace
