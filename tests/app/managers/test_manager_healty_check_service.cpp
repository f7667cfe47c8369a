/*
 * Tests HealtyCheckService, which reports to the server on a timer while a programme plays, and
 * its smaller duties of blocking data requests and updating the programme now. Each tick depends
 * on two things outside the service: the playing callback given to it and the programme held
 * statically by RealTimeManager. Virtual time fires the ticks, but the reports travel over real
 * sockets, so a test advances the clock and then waits for or settles the traffic before counting.
 * The fixture starts from fresh process state because of the static managers.
 */
#include "app/apis/api_base.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_healty_check_service.h"
#include "app/managers/manager_real_time.h"
#include "testkit/fake_http_server.h"
#include "testkit/fake_time.h"
#include "tests/app/managers/program_data_fixture.h"
#include "tests/support/fresh_process_state.h"
#include "tests/support/test_config.h"
#include "tests/support/test_helpers.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>

using namespace program_data_testing;
using testing_support::waitUntil;

namespace {

const QString kHeartBeatPath = QStringLiteral("/50/99/HeartBeat.asp");

class HeartBeatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        // Paths without a route of their own get an empty object, so a report is answered without
        // further setup.
        server.setFallback([](const fakes::RecordedRequest &) { return fakes::FakeReply::json("{}"); });
        // Built here and not as a plain member because the server's origin is needed, and that
        // takes a listening server.
        config.emplace(testing_support::ScopedConfig::allAt(server.origin()));
        AuthManager::initializeDevice();
        // Half past ten lies inside the 1000 to 1300 programme that listenTo sets.
        time.clock.set(koreaMs(10, 30));
    }

    // Sets the programme statically, so it affects whichever service is running and stays until it
    // is replaced.
    static void listenTo(int pid)
    {
        ModelProgram program;
        program.ch = 1;
        program.pid = pid;
        program.pName = QStringLiteral("오전");
        program.start = 1000;
        program.end = 1300;
        RealTimeManager::setCurrentProgram(program);
    }

    // Counts since the last clearRequests, not since the heartbeat's start.
    int reports() const { return server.requestsTo(kHeartBeatPath).size(); }
    // Real events only: lets a report that was sent reach the server and be answered.
    static void settle() { ASSERT_TRUE(testing_support::waitForAnswers()); }

    testing_support::FreshProcessState processState;
    fakes::VirtualTime time;
    fakes::FakeHttpServer server;
    std::optional<testing_support::ScopedConfig> config;
    testing_support::LogCapture log;
    bool playing = true;
    // The callback reads the member whenever it is called, so changing playing takes effect
    // without a restart.
    HealtyCheckService service{[this] { return playing; }};
};

TEST_F(HeartBeatTest, ReportsAfterTheStartDelayThenEveryPeriodWhileARealProgrammePlays)
{
    struct Case
    {
        const char *name;
        std::optional<std::pair<int, int>> period; // setPeriod(period, startSec)
        // The first report comes after the start delay and the others one period apart. With
        // period 60 and start 10 that gives 10, 70 and so on up to 310; the next, at 370, lies
        // outside the 320 s. Unset or non-positive values lead to reports at 150 and 300.
        QList<int> reportsAt;                      // seconds after the start, within 320 s
    };
    const Case cases[] = {
        {"server timing", std::pair{60, 10}, {10, 70, 130, 190, 250, 310}},
        {"nothing set", std::nullopt, {150, 300}},
        {"0 and below count as not set", std::pair{0, -5}, {150, 300}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A service per row, so that no timing carries over from the row before.
        HealtyCheckService heartbeat([] { return true; });
        if (c.period)
            heartbeat.setPeriod(c.period->first, c.period->second);
        listenTo(55);
        server.clearRequests();
        heartbeat.heartBeatStart(true);
        qint64 elapsed = 0;
        for (int i = 0; i < c.reportsAt.size(); ++i) {
            const qint64 due = c.reportsAt.at(i) * 1000LL;
            // Stops 1 ms short of the due time. After the report at 10 s the step to 70 s is 59999
            // ms and then 1 ms, so a report that comes early is caught as well as one that comes
            // late.
            time.advance(due - 1 - elapsed);
            settle();
            EXPECT_EQ(reports(), i) << "before " << c.reportsAt.at(i) << " s";
            time.advance(1);
            elapsed = due;
            EXPECT_TRUE(waitUntil([&] { return reports() == i + 1; })) << "at " << c.reportsAt.at(i) << " s";
        }
        // Runs out the rest of the 320 s, 10 s after a report at 310 or 20 s after one at 300, to
        // show that no extra report follows.
        time.advance(320000 - elapsed);
        settle();
        EXPECT_EQ(reports(), c.reportsAt.size());
        heartbeat.heartBeatStop();
    }

    // Requests are cleared at the start of each row, so this is the first report of the last row.
    const fakes::RecordedRequest report = server.requestsTo(kHeartBeatPath).first();
    EXPECT_EQ(report.queryValue("listenCH"), QStringLiteral("1"));
    EXPECT_EQ(report.queryValue("listenPID"), QStringLiteral("55"));
    EXPECT_EQ(report.queryValue("pause"), QStringLiteral("0"));
    EXPECT_EQ(report.queryValue("devType"), QStringLiteral("3"));
}

TEST_F(HeartBeatTest, TheDefaultProgrammeKeepsTheIntervalAndAStoppedPlayerSendsNothing)
{
    service.setPeriod(60, 10);
    service.heartBeatStart(true);
    // No schedule known: nothing is sent and the start delay repeats.
    time.advance(35000);
    settle();
    EXPECT_EQ(reports(), 0);
    // Ticks at 10, 20 and 30 s have passed, yet the line was logged once: repeating the start
    // delay does not log it again.
    EXPECT_EQ(log.count(QStringLiteral("HeartBeat Work Sec ")), 1);
    listenTo(55);
    // With a programme set, the next repeat of the start delay sends the first report, and the 60
    // s period takes over from there.
    time.advance(5000); // the tick at 40 s
    ASSERT_TRUE(waitUntil([&] { return reports() == 1; }));
    EXPECT_EQ(log.count(QStringLiteral("HeartBeat Work Sec 60")), 1);

    // A stopped player: no report, but the timer goes on with the period.
    playing = false;
    // From 40 s on, ticks fall at 100 and 160 s. Both log the period without sending, which takes
    // the count from 1 to 3.
    time.advance(120000);
    settle();
    EXPECT_EQ(reports(), 1);
    EXPECT_EQ(log.count(QStringLiteral("HeartBeat Work Sec 60")), 3);

    // A second start replaces the running timer instead of adding one.
    playing = true;
    service.heartBeatStart(true);
    service.heartBeatStart(true);
    // One start delay after the double start a single report is due; two timers would send two.
    time.advance(10000);
    ASSERT_TRUE(waitUntil([&] { return reports() == 2; }));
    // Another 59 s stay inside the 60 s period, so a third report could come from nothing but a
    // leftover timer.
    time.advance(59000);
    settle();
    EXPECT_EQ(reports(), 2);
    service.dispose();
    EXPECT_FALSE(service.isHeartBeatRunning());
}

TEST_F(HeartBeatTest, BlockingDataRequestsNotifiesAndTheListenedProgrammeBecomesTheProgrammeNow)
{
    // Attached before socketDisable, as a spy sees just the signals sent after its creation.
    QSignalSpy changed(&service, &HealtyCheckService::changed);
    EXPECT_FALSE(service.dataReqBlocked());
    service.socketDisable();
    EXPECT_TRUE(service.dataReqBlocked());
    EXPECT_EQ(changed.count(), 1);

    ModelProgram program;
    program.pid = 4321;
    service.updateProgInfo(program);
    // Read from RealTimeManager and not from the service, since the programme is handed on to that
    // shared state.
    EXPECT_EQ(RealTimeManager::programNow().pid, 4321);
    // The two blanks before the number are part of the logged text.
    EXPECT_TRUE(log.contains(QStringLiteral("listening prog is changed  4321")));
}

} // namespace
