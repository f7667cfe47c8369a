#include "app/widgets/kit/sliced_rows.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// One turn of the event loop for the queued slices.
void nextTurn()
{
    QCoreApplication::sendPostedEvents();
}

// A long list comes a slice at a time, in order: the first slice at once, then a slice each
// turn, and the end is told once, after the last row.
TEST(SlicedRows, BuildsTheFirstSliceAtOnceAndTheRestOneSliceATurn)
{
    SlicedRows slices;
    std::vector<int> built;
    int done = 0;
    slices.start(
        20, [&](int i) { built.push_back(i); }, [&] { ++done; });
    EXPECT_EQ(built.size(), std::size_t(SlicedRows::kFirstSlice));
    EXPECT_TRUE(slices.isBuilding());
    nextTurn();
    EXPECT_EQ(built.size(), std::size_t(SlicedRows::kFirstSlice + SlicedRows::kSlice));
    for (int turn = 0; turn < 10; ++turn)
        nextTurn();
    ASSERT_EQ(built.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(built[i], i);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(slices.isBuilding());
}

// A short list (or none) is built whole at once.
TEST(SlicedRows, AShortListIsBuiltAtOnce)
{
    for (const int count : {0, 1, SlicedRows::kFirstSlice}) {
        SlicedRows slices;
        int built = 0;
        int done = 0;
        slices.start(
            count, [&](int) { ++built; }, [&] { ++done; });
        EXPECT_EQ(built, count) << count;
        EXPECT_EQ(done, 1) << count;
    }
}

// A new list, a cancel or the end of the builder drops the rows not yet built: none of the old
// list's rows comes after it, and the old list's end is never told.
TEST(SlicedRows, ANewListACancelOrTheEndDropsTheRowsNotYetBuilt)
{
    SlicedRows slices;
    std::vector<int> first;
    std::vector<int> second;
    int firstDone = 0;
    slices.start(
        30, [&](int i) { first.push_back(i); }, [&] { ++firstDone; });
    slices.start(10, [&](int i) { second.push_back(i); });
    for (int turn = 0; turn < 10; ++turn)
        nextTurn();
    EXPECT_EQ(first.size(), std::size_t(SlicedRows::kFirstSlice));
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(second.size(), 10u);

    int afterCancel = 0;
    slices.start(30, [&](int) { ++afterCancel; });
    slices.cancel();
    nextTurn();
    EXPECT_EQ(afterCancel, SlicedRows::kFirstSlice);
    EXPECT_FALSE(slices.isBuilding());

    auto owned = std::make_unique<SlicedRows>();
    int afterEnd = 0;
    owned->start(30, [&](int) { ++afterEnd; });
    owned.reset();
    nextTurn();
    EXPECT_EQ(afterEnd, SlicedRows::kFirstSlice);
}

} // namespace
