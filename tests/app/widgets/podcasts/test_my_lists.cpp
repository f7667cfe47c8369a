/*
 * Drives the listener's attendance record, the subscribed programmes and the My tab entries that
 * lead to them, against a fake server. Attendance rows come from a request, so its answer is
 * routed before the screen is shown. Subscription rows come from a list handed to the screen's
 * constructor, so the subscriptions are put into myData first. Rows and pictures arrive later on
 * the event loop, which is why the checks follow waitFor, and settle comes before a check that
 * nothing more happened.
 */
#include "app/controllers/load_state.h"
#include "app/routes/route_my.h"
#include "app/routes/route_my_lists.h"
#include "app/routes/route_my_lists_p.h"
#include "app/routes/route_my_sub_podcast.h"
#include "app/routes/route_my_sub_program.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/controls/two_state_button.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/tiles/tile_program.h"
#include "tests/app/widgets/podcasts/podcast_fixture.h"
#include "tests/app/widgets/schedule/schedule_fixture.h"
#include "tests/support/test_images.h"

#include <QLabel>
#include <QPushButton>

using namespace podcast_testing;
using fakes::FakeReply;

namespace {

const QString kAttendedPrograms = QStringLiteral("/50/05/GetInfo_Attend_Prog_All.asp");
using schedule_testing::kProgramItem;

class MyListTest : public PodcastTest
{
public:
    // The route for kAttendedPrograms has to be set before this call, since showing the screen is
    // what sends the request.
    RouteMyAttend *openAttend()
    {
        return show<RouteMyAttend>([this] { return new RouteMyAttend(context); });
    }
    // Reads the rows afresh on each call, so a test need not hold row pointers while the list
    // changes. A row of another type would come back as null here.
    QList<TileMyAttend *> attendRows(const RouteMyAttend *list) const
    {
        QList<TileMyAttend *> rows;
        for (QWidget *row : list->rows())
            rows.append(qobject_cast<TileMyAttend *>(row));
        return rows;
    }
};

TEST_F(MyListTest, ADoubleClickOnAnAttendanceRowAsksForItsProgrammeOnce)
{
    server.route(kAttendedPrograms, FakeReply::json(R"({"Prog_Attend":[{"pid":"2101","attendCnt":12,"progName":"아침의 노래"}]})"));
    // The failing answer ends the opening in an error dialog, which gives the test a definite
    // point to wait for.
    server.route(kProgramItem, FakeReply::text("busy", 500, "text/plain"));
    auto *list = openAttend();
    ASSERT_TRUE(waitFor([&] { return list->rows().size() == 1; }));
    QTest::mouseClick(attendRows(list).at(0), Qt::LeftButton);
    // Nothing is waited for between the two clicks, so the second comes before the test has seen
    // any answer to the first.
    QTest::mouseClick(attendRows(list).at(0), Qt::LeftButton);
    ASSERT_TRUE(waitForDialog(loadstate::errorText()));
    // Gives a second request time to reach the server; counting right after the dialog could miss
    // it.
    settle();
    EXPECT_EQ(server.requestsTo(kProgramItem).size(), 1);
}

TEST_F(MyListTest, TheAttendanceRecordCountsEachProgrammeAndIsFetchedEachTimeItShows)
{
    // Two rows that differ in their "pid": "2101" reads as a number, "x7" does not. The first can
    // ask for its programme, the second cannot.
    server.route(kAttendedPrograms, FakeReply::json(R"({"Prog_Attend":[{"pid":"2101","attendCnt":12,"progName":"아침의 노래"},)"
                                                    R"({"pid":"x7","attendCnt":1,"progName":"이름 없는 번호"}]})"));
    auto *list = openAttend();
    ASSERT_TRUE(waitFor([&] { return list->rows().size() == 2; }));
    EXPECT_EQ(attendRows(list).at(0)->countLabel()->text(), QStringLiteral("12회"));
    EXPECT_EQ(server.requestsTo(kAttendedPrograms).first().queryValue(QStringLiteral("userNo")), QStringLiteral("10001"));

    // A "pid" that is no number asks for nothing.
    testing_support::runTask(attendRows(list).at(1)->open());
    // An absent request proves something only after a late one has had time to arrive.
    settle();
    EXPECT_TRUE(server.requestsTo(kProgramItem).isEmpty());

    // A programme request without an answer: the opener's error.
    server.route(kProgramItem, FakeReply::text("busy", 500, "text/plain"));
    QTest::mouseClick(attendRows(list).at(0), Qt::LeftButton);
    ASSERT_TRUE(waitForDialog(loadstate::errorText()));

    // Shown again (as when a programme home it opened closes): fetched anew.
    list->hide();
    list->show();
    // Two in all: the requests are not cleared, so the load of the first showing is counted along
    // with the new one.
    ASSERT_TRUE(waitFor([this] { return server.requestsTo(kAttendedPrograms).size() == 2; }));
}

TEST_F(MyListTest, AnAttendanceRowKeepsItsHeightWhileItsPictureComes)
{
    const QString picture = QStringLiteral("/upload/img_new/2101.png");
    // The delay holds the picture back long enough to measure the row while the view is still
    // loading.
    server.route(picture, FakeReply::bytes(testing_support::pngBytes(Qt::red, QSize(120, 120)), "image/png").delayed(400));
    const QString thumb = server.origin().toString() + picture;
    server.route(kAttendedPrograms, FakeReply::json(QStringLiteral(R"({"Prog_Attend":[{"pid":"2101","attendCnt":12,"progName":"아침의 노래","thumb":"%1"}]})")
                                                        .arg(thumb)
                                                        .toUtf8()));
    auto *list = openAttend();
    ASSERT_TRUE(waitFor([&] { return list->rows().size() == 1; }));
    settle();
    auto *view = attendRows(list).at(0)->findChild<RoziziImageView *>();
    ASSERT_NE(view, nullptr);
    // Without this check a picture that came early would make the test compare the finished row
    // with itself.
    ASSERT_EQ(view->state(), RoziziImageView::State::loading);
    const QRect before = attendRows(list).at(0)->geometry();
    ASSERT_TRUE(waitFor([&] { return view->state() == RoziziImageView::State::picture; }));
    settle();
    // Compares position as well as size, so a row that shifts without growing fails too.
    EXPECT_EQ(attendRows(list).at(0)->geometry(), before);
}

TEST_F(MyListTest, AFailedAttendanceRecordShowsTheErrorAndItsRetryAsksAgain)
{
    server.route(kAttendedPrograms, FakeReply::text("busy", 500, "text/plain"));
    auto *list = openAttend();
    ASSERT_TRUE(waitFor([&] { return list->body()->state() == LoadState::error; }));
    // Replaced before the retry is clicked, so the second request gets an answer that can be read.
    // An empty record counts as ready, with no rows, and not as an error.
    server.route(kAttendedPrograms, FakeReply::json(R"({"Prog_Attend":[]})"));
    QTest::mouseClick(list->body()->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return list->body()->state() == LoadState::ready; }));
    EXPECT_TRUE(list->rows().isEmpty());
}

// A name of two lines shows both whole: its box is two lines of the name's own font high.
TEST_F(MyListTest, ATwoLineNameOfASubscribedProgrammeShowsItsSecondLineWhole)
{
    ModelSubscribeProg subscription;
    subscription.ch = 0;
    subscription.pid = 2101;
    subscription.progName = QStringLiteral("아주 긴 이름을 가진 주말 아침 음악 프로그램 두 줄");
    myData.addSubscribedPrograms(subscription);
    auto *list = show<RouteMySubProgram>([this] { return new RouteMySubProgram(context, myData.subscribedPrograms().items()); });
    ASSERT_TRUE(waitFor([&] { return list->rows().size() == 1; }));
    settle();
    auto *name = list->rows().first()->findChild<QLabel *>(QStringLiteral("programName"));
    ASSERT_NE(name, nullptr);
    const int line = name->fontMetrics().lineSpacing();
    // Makes sure the name really wraps at the width it was given; on one line the next check would
    // say nothing about the second. With a line spacing of 20, say, the label must be at least 40
    // high.
    ASSERT_GT(name->heightForWidth(name->width()), line) << "the name takes one line only";
    EXPECT_GE(name->height(), 2 * line);
    myData.removeSubscribedPrograms(2101);
}

TEST_F(MyListTest, SubscribedProgrammesOutliveTheirRowsUnsubscribing)
{
    for (const int pid : {2102, 2101}) {
        ModelSubscribeProg subscription;
        subscription.ch = 0;
        subscription.pid = pid;
        subscription.progName = QStringLiteral("프로그램 %1").arg(pid);
        myData.addSubscribedPrograms(subscription);
    }
    auto *list = show<RouteMySubProgram>([this] { return new RouteMySubProgram(context, myData.subscribedPrograms().items()); });
    ASSERT_TRUE(waitFor([&] { return list->rows().size() == 2; }));
    // One route serves the whole test: cancelling and subscribing again go to the same address and
    // both get "SUC".
    server.route(kSubscribeProgram, FakeReply::json(R"({"result":"SUC"})"));
    for (QWidget *row : list->rows()) {
        auto *tile = qobject_cast<TileProgram *>(row);
        ASSERT_TRUE(tile->subscribeButton()->state());
        QTest::mouseClick(tile->subscribeButton(), Qt::LeftButton);
        // Each cancellation is seen through before the next row is clicked, so the two requests do
        // not overlap.
        ASSERT_TRUE(waitFor([&] { return !tile->subscribeButton()->state(); }));
    }
    // The listener's data is empty now while the screen still has its two rows, which is the state
    // the second showing starts from.
    EXPECT_TRUE(myData.subscribedPrograms().items().isEmpty());
    list->hide();
    list->show();
    settle();
    // Shown again (as when a programme home opened from a row closes): the rows stay, and say
    // they are no longer subscribed, so a tap subscribes instead of cancelling again.
    ASSERT_EQ(list->rows().size(), 2);
    for (QWidget *row : list->rows())
        EXPECT_FALSE(qobject_cast<TileProgram *>(row)->subscribeButton()->state());
    auto *again = qobject_cast<TileProgram *>(list->rows().first());
    // Drops the two cancellations, so that the single request counted below is the new
    // subscription.
    server.clearRequests();
    QTest::mouseClick(again->subscribeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return again->subscribeButton()->state(); }));
    ASSERT_EQ(server.requestsTo(kSubscribeProgram).size(), 1);
    EXPECT_EQ(param(server.requestsTo(kSubscribeProgram).first(), QStringLiteral("subscribe")), QStringLiteral("1"));
    // The row is asked for its own number, so the test does not depend on which of 2101 and 2102
    // comes first.
    EXPECT_TRUE(myData.checkSubscribedPrograms(again->data().pid));
}

TEST_F(MyListTest, TheMyTabOpensTheAttendanceRecordAndTheSubscriptions)
{
    server.route(kAttendedPrograms, FakeReply::json(R"({"Prog_Attend":[]})"));
    // Pairs the object name of each entry button with the object name of the screen it should
    // open.
    const struct
    {
        const char *entry;
        const char *screen;
    } cases[] = {{"myAttendEntry", "RouteMyAttend"}, {"mySubPodcastEntry", "RouteMySubPodcast"}, {"mySubProgramEntry", "RouteMySubProgram"}};
    for (const auto &c : cases) {
        // A new My tab for each case, so every entry is clicked from a fresh screen.
        auto *my = show<RouteMy>([this] { return new RouteMy(context); });
        QTest::mouseClick(my->findChild<QPushButton *>(QLatin1String(c.entry)), Qt::LeftButton);
        // A failed expectation does not end the loop: the remaining entries are still tried, and
        // the message names the one that failed.
        EXPECT_TRUE(waitFor([&] { return window->findChild<QWidget *>(QLatin1String(c.screen)) != nullptr; })) << c.entry;
    }
}

} // namespace
