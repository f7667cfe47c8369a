/*
 * Checks that the programme search shows the slots of three channels as rows and filters them by
 * the typed text. showSearch builds the page from fixed lists made by slotOf, and shownNames reads
 * the visible rows back. The tests step time with settle, because a typed text changes the result
 * list at once but the rows only after kRebuildDelayMs.
 */
#include "app/routes/route_program_search.h"
#include "tests/app/widgets/schedule/schedule_fixture.h"
#include "tests/support/long_paste.h"

#include <QLineEdit>

using namespace schedule_testing;

namespace {

// Starts from the fixture's programme and replaces only name and times, so p keeps whatever else
// programme(pid) fills in.
ProgramTimeInfoRef slotOf(int pid, const QString &name, int start, int end)
{
    ModelProgram p = programme(pid);
    p.pName = name;
    p.start = start;
    p.end = end;
    return ProgramTimeInfo::fromModelProgram(p);
}

class ProgramSearchTest : public ScheduleTest
{
public:
    RouteProgramSearch *showSearch()
    {
        // Programme 12 is on channels 0 and 1, and two names differ only in case, so the lists
        // serve both the channel lookup and the case-sensitive filter.
        const QList<ProgramTimeInfoRef> channel0{slotOf(11, QStringLiteral("Morning Show"), 600, 900),
                                                 slotOf(12, QStringLiteral("Jazz Night"), 2000, 2200)};
        const QList<ProgramTimeInfoRef> channel1{slotOf(21, QStringLiteral("morning show"), 600, 900),
                                                 slotOf(12, QStringLiteral("Jazz Night"), 2200, 2359)};
        const QList<ProgramTimeInfoRef> channel2{slotOf(31, QStringLiteral("뉴스 하이라이트"), 0, 2359)};
        // The lists are captured by value, so the factory holds its own copies.
        search = show<RouteProgramSearch>([=, this] { return new RouteProgramSearch(context, channel0, channel1, channel2); });
        settle(0);
        return search;
    }

    QStringList shownNames() const
    {
        QStringList names;
        for (const TileProgram *row : search->rows())
            names.append(row->data().name);
        return names;
    }

    RouteProgramSearch *search = nullptr;
};

TEST_F(ProgramSearchTest, ShowsEverySlotInChannelOrderAndFiltersCaseSensitivelyHalfASecondLater)
{
    showSearch();
    const QStringList all{"Morning Show", "Jazz Night", "morning show", "Jazz Night", "뉴스 하이라이트"};
    EXPECT_EQ(shownNames(), all);
    search->field()->setText(QStringLiteral("Morning"));
    EXPECT_EQ(search->resultList().size(), 1); // chosen at once
    EXPECT_EQ(shownNames(), all);              // shown half a second later
    // One millisecond short of the delay the old rows must still stand; settle(1) then reaches it
    // exactly.
    settle(RouteProgramSearch::kRebuildDelayMs - 1);
    EXPECT_EQ(shownNames(), all);
    settle(1);
    EXPECT_EQ(shownNames(), QStringList{"Morning Show"});

    // Deleting the text shows every slot again, half a second later.
    search->field()->setText(QStringLiteral("Jazz"));
    settle(RouteProgramSearch::kRebuildDelayMs);
    // Both slots of programme 12 match; equal names are not merged.
    EXPECT_EQ(shownNames(), QStringList({"Jazz Night", "Jazz Night"}));
    search->field()->setText(QString());
    settle(RouteProgramSearch::kRebuildDelayMs - 1);
    EXPECT_EQ(shownNames(), QStringList({"Jazz Night", "Jazz Night"}));
    settle(1);
    EXPECT_EQ(shownNames(), all);
}

// A programme on two channels subscribes on the first list holding it; rows stand for today.
TEST_F(ProgramSearchTest, RowsTakeTheFirstChannelOfTheirProgrammeAndToday)
{
    showSearch();
    const QList<TileProgram *> rows = search->rows();
    ASSERT_EQ(rows.size(), 5);
    // The fourth row comes from the channel 1 list, yet expects 0 because programme 12 is found on
    // channel 0 first.
    const int channels[] = {0, 0, 1, 0, 2};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rows.at(i)->data().channel, channels[i]) << i;
        EXPECT_EQ(rows.at(i)->data().day.date(), now().date()) << i;
    }
}

} // namespace

// The search field takes a megabyte paste at once, cut at the cursor to its limit.
TEST_F(ProgramSearchTest, TheFieldTakesALongPasteCutAtTheCursor)
{
    showSearch();
    testing_support::expectLongPasteBounded(search->field(), RouteProgramSearch::kSearchMaxLength);
}
