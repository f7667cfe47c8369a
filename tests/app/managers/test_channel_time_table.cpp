/*
 * Checks how a day's programme list becomes time slots, which slot is on air at a given moment,
 * and how a newer, shorter list is worked into the day. Small helpers build programmes from JSON
 * and turn a table back into short strings, so each expectation covers order as well as content.
 * The last test looks at the programme now playing, which lives in process-wide state and follows
 * the clock; it therefore runs in virtual time and resets that state before and after.
 */
#include "app/managers/channel_time_table.h"
#include "app/managers/manager_real_time.h"
#include "testkit/fake_time.h"
#include "tests/support/test_helpers.h"

#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Duration = ChannelTimeTable::Duration;

namespace {

// A programme as the server sends it (an End of 2359 is read as 2400).
ModelProgram prog(int pid, int start, int end, const QString &name = QStringLiteral("프로그램"))
{
    // Start and End are HHMM numbers, not minutes: 930 is 09:30 and 30 is 00:30.
    return ModelProgram::fromJson(QJsonObject{{QStringLiteral("PID"), pid},
                                              {QStringLiteral("Start"), start},
                                              {QStringLiteral("End"), end},
                                              {QStringLiteral("PName"), name}},
                                  1, 0);
}

// A time of day as the span since midnight, the form the lookups take: at(6, 59, 59) is 25,199
// seconds.
Duration at(int hours, int minutes, int seconds = 0)
{
    return std::chrono::hours(hours) + std::chrono::minutes(minutes) + std::chrono::seconds(seconds);
}

// "PID start-end" of every slot, times as HH:MM.
QStringList describe(const ChannelTimeTable &table)
{
    // Splits whole minutes by 60 instead of going through QTime, which cannot hold 24:00: 1440
    // minutes print as "24:00", so a slot ending the day stays distinct from one ending at 00:00.
    const auto hhmm = [](Duration d) {
        const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(d).count();
        return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
    };
    QStringList out;
    for (const ProgramTimeInfoRef &slot : table.timeInfos())
        out.append(QStringLiteral("%1 %2-%3").arg(slot->program.pid).arg(hhmm(slot->start), hhmm(slot->end)));
    return out;
}

QList<int> pidsOf(const QList<ModelProgram> &programs)
{
    QList<int> pids;
    for (const ModelProgram &p : programs)
        pids.append(p.pid);
    return pids;
}

TEST(ChannelTimeTable, BuildsSortedSlotsAndMergesTouchingPartsOfOneProgramme)
{
    struct Case
    {
        const char *name;
        QList<ModelProgram> programs;
        QStringList expected;
    };
    // Overlapping parts join up to the later end: 600-700 and 650-730 give 06:00-07:30, while
    // 800-900 stays apart behind its gap. In the last case 700-700 and 800-800 touch the real slot
    // at both ends, yet all three remain.
    const Case cases[] = {
        {"one programme in two touching parts", {prog(1, 700, 800), prog(1, 600, 700)}, {"1 06:00-08:00"}},
        {"different programmes stay apart", {prog(1, 600, 700), prog(2, 700, 800)}, {"1 06:00-07:00", "2 07:00-08:00"}},
        {"overlapping parts merge, a gap does not",
         {prog(1, 600, 700), prog(1, 650, 730), prog(1, 800, 900)},
         {"1 06:00-07:30", "1 08:00-09:00"}},
        {"a part lying inside stays a slot of its own", {prog(1, 600, 700), prog(1, 630, 650)}, {"1 06:00-07:00", "1 06:30-06:50"}},
        {"the day's last programme ends at 24:00", {prog(3, 2300, 2359)}, {"3 23:00-24:00"}},
        {"a start of 24:00 is midnight", {prog(4, 2400, 100)}, {"4 00:00-01:00"}},
        {"an empty slot takes part in no merge",
         {prog(5, 700, 700), prog(5, 700, 800), prog(5, 800, 800)},
         {"5 07:00-07:00", "5 07:00-08:00", "5 08:00-08:00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ChannelTimeTable table(c.programs);
        EXPECT_EQ(describe(table), c.expected);
    }
}

TEST(ChannelTimeTable, TheSlotOnAirIsTheOneEndingSoonestAndTheDefaultSlotOtherwise)
{
    testing_support::LogCapture log;
    // The two parts of PID 1 overlap from 06:30 to 06:50, and PID 5 has no length, so no moment
    // falls inside it.
    const ChannelTimeTable day({prog(1, 600, 700), prog(1, 630, 650), prog(2, 700, 800), prog(3, 2300, 2359),
                                prog(5, 1200, 1200)});
    struct Case
    {
        Duration time;
        int pid; // 0: the default slot
    };
    // A slot includes its start but not its end: 06:59:59 is still PID 1, 07:00 already PID 2. At
    // 00:00 the end of PID 3 at 24:00 does not wrap round to cover midnight.
    const Case cases[] = {
        {at(6, 0), 1},
        {at(6, 40), 1},
        {at(6, 59, 59), 1},
        {at(7, 0), 2},
        {at(23, 59, 59), 3},
        {at(0, 0), 0},
        {at(12, 0), 0},
        {at(5, 59), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::chrono::duration_cast<std::chrono::seconds>(c.time).count());
        const ProgramTimeInfoRef slot = day.getOnairProgramTimeInfo(c.time);
        if (c.pid == 0)
            EXPECT_EQ(slot, defaultProgramTimeInfo());
        else
            EXPECT_EQ(slot->program.pid, c.pid);
    }
    // At 06:40 the part inside wins because it ends sooner: it is that very slot.
    EXPECT_EQ(day.getOnairProgramTimeInfo(at(6, 40)), day.timeInfos().at(1));
    // Both candidates carry PID 1, so the end tells them apart: 06:50 for the inner part, 07:00
    // for the outer.
    EXPECT_EQ(day.getOnairProgramTimeInfo(at(6, 40))->end, at(6, 50));
    EXPECT_TRUE(log.contains(QStringLiteral("can't find program")));

    // An empty schedule holds the default slot itself; every lookup answers that instance.
    const ChannelTimeTable empty({});
    // Stops the test here on a wrong size, because first() must not be called on an empty list.
    ASSERT_EQ(empty.timeInfos().size(), 1);
    EXPECT_EQ(empty.timeInfos().first(), defaultProgramTimeInfo());
    EXPECT_EQ(empty.getOnairProgramTimeInfo(at(13, 0)), defaultProgramTimeInfo());
    const ModelProgram &fallback = defaultProgramTimeInfo()->program;
    // The tests below recognise "nothing on air" by this PID.
    EXPECT_EQ(fallback.pid, 12345678);
    EXPECT_EQ(fallback.pName, QStringLiteral("VAV 라디오"));
    EXPECT_EQ(defaultProgramTimeInfo()->end, 24h);
}

TEST(ChannelTimeTable, UpdateTableReplacesThePartOfTheDayThatTheListCovers)
{
    struct Case
    {
        const char *name;
        QList<ModelProgram> day;
        QList<ModelProgram> list;
        QStringList programs; // "PID start-end" of the programme list afterwards
    };
    // Prints the raw HHMM numbers of the programme list, not the slots, so a start moved by the
    // update shows in the programme itself.
    const auto described = [](const QList<ModelProgram> &programs) {
        QStringList out;
        for (const ModelProgram &p : programs)
            out.append(QStringLiteral("%1 %2-%3").arg(p.pid).arg(p.start).arg(p.end));
        return out;
    };
    // In the first case the list covers 09:00-11:00: PIDs 1 and 2 lie inside and go, while PID 3
    // (1030-1200) runs on and now starts at 1100. In the last case the range is 23:30 to 00:30, so
    // PIDs 2 and 3 go; PID 1 ends and PID 4 starts exactly on its edges, and both stay whole. The
    // result is sorted by start, which puts PID 21 ahead of PID 20.
    const Case cases[] = {
        {"programmes within the range go, the one running on starts at the list's end",
         {prog(1, 900, 930), prog(2, 930, 1030), prog(3, 1030, 1200)},
         {prog(10, 900, 1000), prog(11, 1000, 1100)},
         {"10 900-1000", "11 1000-1100", "3 1100-1200"}},
        {"a programme starting before the range stays untouched",
         {prog(1, 800, 930), prog(3, 1100, 1200)},
         {prog(10, 900, 1000), prog(11, 1000, 1100)},
         {"1 800-930", "10 900-1000", "11 1000-1100", "3 1100-1200"}},
        {"a list passing midnight removes both ends of the day",
         {prog(1, 2300, 2330), prog(2, 2330, 2359), prog(3, 0, 30), prog(4, 30, 100), prog(5, 1200, 1300)},
         {prog(20, 2330, 2400), prog(21, 0, 30)},
         {"21 0-30", "4 30-100", "5 1200-1300", "1 2300-2330", "20 2330-2400"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ChannelTimeTable table(c.day);
        table.updateTable(c.list);
        EXPECT_EQ(described(table.programs()), QStringList(c.programs));
    }

    // With 0800-0930 kept, its slot overlaps the new 0900-1000; the shorter one wins at 09:15.
    ChannelTimeTable overlapping({prog(1, 800, 930)});
    overlapping.updateTable({prog(10, 900, 1000)});
    EXPECT_EQ(describe(overlapping), QStringList({"1 08:00-09:30", "10 09:00-10:00"}));
    // Both slots cover 09:15. PID 1 ends at 09:30 and PID 10 at 10:00, so the earlier end decides,
    // although PID 1 is the longer programme.
    EXPECT_EQ(overlapping.getOnairProgramTimeInfo(at(9, 15))->program.pid, 1);
}

TEST(ChannelTimeTable, AnUnnamedProgrammeOrAnEmptyListChangesNothing)
{
    testing_support::LogCapture log;
    ChannelTimeTable table({prog(1, 900, 1000), prog(2, 1000, 1100)});
    const QList<ProgramTimeInfoRef> before = table.timeInfos();

    // One unnamed entry rejects the whole list: PID 10 has a name, yet it does not replace PID 1
    // either.
    table.updateTable({prog(10, 900, 1000), prog(11, 1000, 1100, QString())});
    EXPECT_TRUE(log.contains(QStringLiteral("프로그램 정보를 가져오는 데 실패했습니다")));
    table.updateTable({});
    EXPECT_EQ(pidsOf(table.programs()), QList<int>({1, 2}));
    EXPECT_EQ(table.timeInfos(), before); // the same slot objects, not rebuilt
}

TEST(ChannelTimeTable, OnlyTheCurrentChannelFollowsTheTimeBeingHeard)
{
    // Korea 10:30 now.
    fakes::VirtualTime time(QDateTime(QDate(2026, 12, 14), QTime(10, 30), QTimeZone(9 * 3600)).toLocalTime());
    // Both filled channels keep the same hours under different PIDs, so a result shows which
    // channel and which hour it came from.
    const QList<ChannelTimeTable> tables{ChannelTimeTable({prog(1, 900, 1000), prog(2, 1000, 1100)}),
                                         ChannelTimeTable({prog(3, 900, 1000), prog(4, 1000, 1100)}),
                                         ChannelTimeTable({})};
    const auto pids = [](const QList<ProgramTimeInfoRef> &onAir) {
        QList<int> out;
        for (const ProgramTimeInfoRef &slot : onAir)
            out.append(slot->program.pid);
        return out;
    };
    // Without a channel, every table is looked up at the 09:30 passed in.
    EXPECT_EQ(pids(ChannelTimeTableExt::getOnairProgramTimeInfos(tables, at(9, 30))), QList<int>({1, 3, 12345678}));
    // With channel 1 named, only that table uses 09:30; channel 0 is looked up at the present
    // 10:30 and moves on to PID 2.
    EXPECT_EQ(pids(ChannelTimeTableExt::getOnairProgramTimeInfos(tables, at(9, 30), 1)), QList<int>({2, 3, 12345678}));
}

TEST(RealTimeManager, TheProgrammeNowComesFromTheLastListThatCoversTheTime)
{
    RealTimeManager::resetForTesting();
    fakes::VirtualTime time(QDateTime(QDate(2026, 12, 14), QTime(10, 30), QTimeZone(9 * 3600)).toLocalTime());
    // The hour is Korean whatever zone the machine is in, as the clock was set from a moment at a
    // fixed nine hours ahead of UTC.
    EXPECT_EQ(RealTimeManager::currentTime(), 1030);
    EXPECT_EQ(RealTimeManager::currentProgram().pid, 12345678); // nothing has arrived yet

    RealTimeManager::setProgNowAndNextBySocket({prog(7, 1000, 1100), prog(8, 1100, 1200)});
    RealTimeManager::setCurrentProgram(prog(6, 900, 1000));
    // PID 6 was set later but ended at 10:00, so covering the time counts before the order of
    // arrival.
    EXPECT_EQ(RealTimeManager::currentProgram().pid, 7);
    time.advance(60 * 60 * 1000);
    EXPECT_EQ(RealTimeManager::currentProgram().pid, 8);
    RealTimeManager::setCurrentProgram(prog(9, 1100, 1200));
    // PIDs 8 and 9 both cover 11:30; here the one set last wins.
    EXPECT_EQ(RealTimeManager::currentProgram().pid, 9);
    time.advance(60 * 60 * 1000); // 12:30: nothing covers it
    // With nothing covering the time, the last answer stays instead of the default programme.
    EXPECT_EQ(RealTimeManager::currentProgram().pid, 9);
    RealTimeManager::setProgNowAndNextBySocket({}); // an empty list is not kept
    EXPECT_EQ(RealTimeManager::progNowAndNextBySocket().size(), 2);
    RealTimeManager::resetForTesting();
}

} // namespace
