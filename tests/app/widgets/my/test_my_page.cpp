/*
 * Drives the "MY" page and the screens opened from it against a fake server. SetUp answers the
 * five lists with no rows, so a test routes just those it wants filled, delayed or failing, and
 * then opens the page. The checks look at the sections' rows and states, at the merged activity
 * records and at the number of requests per address, which tells a reload from data already held.
 * The activity is a chain of two requests, the texts and then the replies, and several tests
 * replace a route between two loads to tell their answers apart.
 */
#include "app/routes/route_my.h"
#include "app/routes/route_my_history.h"
#include "app/routes/route_my_like.h"
#include "app/widgets/banner_strip.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/horizontal_strip.h"
#include "app/widgets/kit/tab_strip.h"
#include "app/widgets/my/my_tab_bar.h"
#include "app/widgets/my/my_tiles.h"
#include "app/widgets/my/tile_my_reply.h"
#include "app/widgets/my/tile_my_text.h"
#include "app/widgets/podcasts/tile_podcast_square.h"
#include "app/widgets/tiles/tile_song.h"
#include "tests/app/widgets/my/my_fixture.h"
#include "tests/app/widgets/replies/reply_fixture.h"
#include "tests/support/double_click.h"

#include <QJsonArray>
#include <QPushButton>
#include <QToolButton>

using namespace reply_testing;
using fakes::FakeReply;

namespace {

using my_testing::kModifyLike;
using my_testing::kSongs;
const QString kTexts = QStringLiteral("/50/08/GetInfo_MyText.asp");
const QString kMyReplies = QStringLiteral("/50/08/GetInfo_MyReply.asp");
const QString kSubscribedPrograms = QStringLiteral("/50/05/GetInfo_Subscribe_Prog.asp");
const QString kSubscribedPodcasts = QStringLiteral("/50/05/GetInfo_Subscribe_Podcast.asp");
const QString kDelToDjReply = QStringLiteral("/50/07/Del_ToDJ_Reply.asp");

// The key names the array the page looks for, which differs from list to list. No rows give an
// empty array, which the page shows as an empty section and not as an error.
FakeReply listReply(const char *key, const QList<QJsonObject> &rows)
{
    QJsonArray list;
    for (const QJsonObject &row : rows)
        list.append(row);
    return FakeReply::json(QJsonDocument(QJsonObject{{QString::fromLatin1(key), list}}).toJson());
}

// Numbers run from 1: song 1 has the key 1 and the ID "101". Tests use the key to tell which song
// is left.
QList<QJsonObject> songRows(int count)
{
    QList<QJsonObject> rows;
    for (int n = 1; n <= count; ++n) {
        // clang-format off
        rows.append(QJsonObject{{QStringLiteral("SongProgPK"), n}, {QStringLiteral("SongID"), QString::number(100 + n)},
            {QStringLiteral("Artist"), QStringLiteral("가수%1").arg(n)}, {QStringLiteral("Title"), QStringLiteral("노래%1").arg(n)},
            {QStringLiteral("myLike"), 1}});
        // clang-format on
    }
    return rows;
}

// The row reports two replies, so a tile has a count to show; the preview must leave it out all
// the same.
QJsonObject textRow(int textID, const QString &regDate)
{
    // clang-format off
    return QJsonObject{{QStringLiteral("textID"), textID}, {QStringLiteral("textType"), 0}, {QStringLiteral("title"), QStringLiteral("글%1").arg(textID)},
        {QStringLiteral("regDate"), regDate}, {QStringLiteral("cntReply"), 2}};
    // clang-format on
}

// The parent's ID is kept apart from the reply's own, reply 1 having the parent 901, so that
// mixing them up would show.
QJsonObject replyRow(int replyID, const QString &regDate, int replyType = 4)
{
    // clang-format off
    return QJsonObject{{QStringLiteral("replyID"), replyID}, {QStringLiteral("parentID"), 900 + replyID},
        {QStringLiteral("replyType"), replyType}, {QStringLiteral("content"), QStringLiteral("댓글%1").arg(replyID)},
        {QStringLiteral("regDate"), regDate}};
    // clang-format on
}

QList<QJsonObject> replyRows(int count)
{
    QList<QJsonObject> rows;
    // The number is also the day, padded to two digits as the date format needs: 1 gives
    // "2026-12-01", 8 gives "2026-12-08". A higher ID is thus a later reply, and count must stay
    // within the 31 days of the month.
    for (int n = 1; n <= count; ++n)
        rows.append(replyRow(n, QStringLiteral("2026-12-%1 10:00:00").arg(n, 2, 10, QLatin1Char('0'))));
    return rows;
}

// Fixture for the page inside a window, where further screens are pushed over it and left again by
// their back buttons.
class MyPageTest : public ReplyTest
{
public:
    void SetUp() override
    {
        // The base has to run first; the routes below are then set on top of its own.
        ReplyTest::SetUp();
        server.route(kSongs, listReply("MySongList", {}));
        server.route(kTexts, listReply("My_Text", {}));
        server.route(kMyReplies, listReply("My_Reply", {}));
        server.route(kSubscribedPrograms, listReply("Subscribe_Prog", {}));
        server.route(kSubscribedPodcasts, listReply("Subscribe_Podcast", {}));
    }
    RouteMy *open()
    {
        page = show<RouteMy>([this] { return new RouteMy(context); });
        idle();
        return page;
    }
    void idle()
    {
        // No page counts as done. The pointer is a plain one and isn't cleared when the page is
        // deleted, so a test that closes the window has to set it to null itself.
        waitFor([this] { return !page || !page->isLoading(); });
        settle();
    }
    static QList<QWidget *> rowsOf(const RouteMy::Section &section)
    {
        QList<QWidget *> rows;
        // Direct children only, so a tile nested deeper is not counted as a row, and the type
        // check leaves out other widgets in the container. The order is that of the child list,
        // which callers rely on when they take the first row.
        for (QWidget *row : section.rows->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (qobject_cast<TileSong *>(row) || qobject_cast<TileMyChat *>(row) || qobject_cast<TileMyText *>(row)
                || qobject_cast<TileMyReply *>(row))
                rows.append(row);
        }
        return rows;
    }
    // Opens the history from the activity's "모두보기" and comes back from it.
    void visitHistory()
    {
        QTest::mouseClick(page->activity().seeAll, Qt::LeftButton);
        // The guarded pointer turns null once the history is deleted, and that is how the end of
        // the return is noticed.
        const QPointer<RouteMyHistory> history = pushed<RouteMyHistory>();
        ASSERT_TRUE(history);
        QTest::mouseClick(history->bar()->backButton(), Qt::LeftButton);
        settle(1000);
        // The old screen has to be gone before the next visit, because pushed() takes the first
        // match in the window and could otherwise return this one.
        ASSERT_TRUE(waitFor([&] { return history.isNull(); }));
    }
    // Waits until the window holds a W and returns the first one found, or null if the wait runs
    // out, so callers check the result before using it.
    template<typename W>
    W *pushed()
    {
        W *found = nullptr;
        waitFor([&] { return (found = window->findChild<W *>()) != nullptr; });
        settle();
        return found;
    }

    RouteMy *page = nullptr;
};

} // namespace

// Ten songs show three rows without a heart, ten activities five inert rows; "모두보기" with
// something to show; the attendance row always.
TEST_F(MyPageTest, PreviewsAreShortAndInert)
{
    // Eight replies and two texts make ten records, of which five are shown. The replies date from
    // the 1st to the 8th and the texts from the 13th and 14th, so by date a text leads the
    // preview.
    server.route(kSongs, listReply("MySongList", songRows(10)));
    server.route(kMyReplies, listReply("My_Reply", replyRows(8)));
    server.route(kTexts, listReply("My_Text", {textRow(1, QStringLiteral("2026-12-14 09:00:00")), textRow(2, QStringLiteral("2026-12-13 09:00:00"))}));
    open();
    const QList<QWidget *> songs = rowsOf(page->songs());
    ASSERT_EQ(songs.size(), 3);
    for (QWidget *row : songs)
        EXPECT_FALSE(static_cast<TileSong *>(row)->heart() && static_cast<TileSong *>(row)->heart()->isVisible());
    const QList<QWidget *> activity = rowsOf(page->activity());
    ASSERT_EQ(activity.size(), 5);
    EXPECT_EQ(page->activityRecords().size(), 10);
    auto *text = qobject_cast<TileMyText *>(activity.first());
    ASSERT_NE(text, nullptr);
    // Null although the row reports two replies: the preview's tile is built without the count,
    // not just with a hidden one.
    EXPECT_EQ(text->replyCount(), nullptr);
    // A click on an inert row must do nothing, so no dialog may follow.
    QTest::mouseClick(text, Qt::LeftButton);
    settle();
    EXPECT_EQ(dialog(), nullptr);
    for (QWidget *row : activity) {
        if (auto *reply = qobject_cast<TileMyReply *>(row)) {
            EXPECT_EQ(reply->deleteButton(), nullptr);
        }
    }
    EXPECT_TRUE(page->songs().seeAll->isVisible());
    EXPECT_TRUE(page->activity().seeAll->isVisible());
    // The programmes still have the empty answer from SetUp, and an empty section offers no
    // "모두보기".
    EXPECT_FALSE(page->programs().seeAll->isVisible());
    EXPECT_TRUE(page->attendButton()->isVisible());
}

// A subscription whose name takes two lines stands its picture level with its neighbours':
// the cards of both rows line up at their tops.
TEST_F(MyPageTest, SubscribedCardsLineUpAtTheirTops)
{
    const QString longName = QStringLiteral("일요일 아침을 여는 클래식 음악 산책과 함께");
    // clang-format off
    server.route(kSubscribedPrograms, listReply("Subscribe_Prog", {
        QJsonObject{{QStringLiteral("ch"), 0}, {QStringLiteral("pid"), 1}, {QStringLiteral("progName"), QStringLiteral("뉴스")}},
        QJsonObject{{QStringLiteral("ch"), 0}, {QStringLiteral("pid"), 2}, {QStringLiteral("progName"), longName}},
        QJsonObject{{QStringLiteral("ch"), 1}, {QStringLiteral("pid"), 3}, {QStringLiteral("progName"), QStringLiteral("팝")}}}));
    server.route(kSubscribedPodcasts, listReply("Subscribe_Podcast", {
        QJsonObject{{QStringLiteral("progID"), 11}, {QStringLiteral("progName"), longName}},
        QJsonObject{{QStringLiteral("progID"), 12}, {QStringLiteral("progName"), QStringLiteral("재즈")}}}));
    // clang-format on
    open();
    for (const RouteMy::Section *section : {&page->programs(), &page->podcasts()}) {
        ASSERT_EQ(section->content->state(), LoadState::ready);
        auto *strip = section->rows->findChild<HorizontalStrip *>();
        ASSERT_NE(strip, nullptr);
        QList<QWidget *> cards;
        // The search goes through all levels of the strip. A programme's card is known by its
        // object name and a podcast's by its type, so one loop serves both sections.
        for (QWidget *card : strip->findChildren<QWidget *>()) {
            if (card->objectName() == QStringLiteral("programSquare") || qobject_cast<TilePodcastSquare *>(card))
                cards.append(card);
        }
        ASSERT_GE(cards.size(), 2);
        // The long name wraps: its card is taller than a short one's.
        const auto [shortest, tallest] = std::minmax_element(cards.begin(), cards.end(), [](auto *a, auto *b) { return a->height() < b->height(); });
        // Guards the check below: if no name wrapped, all cards would be equally tall and their
        // tops would line up anyway.
        ASSERT_LT((*shortest)->height(), (*tallest)->height());
        // Tops are measured from the strip, since the cards need not share a direct parent.
        for (QWidget *card : std::as_const(cards))
            EXPECT_EQ(card->mapTo(strip, QPoint(0, 0)).y(), cards.first()->mapTo(strip, QPoint(0, 0)).y());
    }
}

// With nothing at all every section says so, without "모두보기"; a failed list shows the
// error instead of its empty text.
TEST_F(MyPageTest, EmptyAndFailedSections)
{
    open();
    for (const RouteMy::Section *section : {&page->programs(), &page->podcasts(), &page->songs(), &page->activity()}) {
        EXPECT_EQ(section->content->state(), LoadState::empty);
        EXPECT_FALSE(section->seeAll->isVisible());
    }
    EXPECT_TRUE(page->attendButton()->isVisible());
    EXPECT_FALSE(page->bannerStrip()->isVisible());

    // Signed in again: the lists are asked anew.
    testing_support::runTask(myData.reset());
    server.route(kSongs, FakeReply::text("down", 500));
    // The texts are still answered; one failed list of the two is enough to put the whole activity
    // in the error state.
    server.route(kMyReplies, FakeReply::closeWithoutAnswer());
    open();
    EXPECT_EQ(page->songs().content->state(), LoadState::error);
    EXPECT_EQ(page->activity().content->state(), LoadState::error);
    // The failures stay in their own sections: the programmes were answered, so they are empty and
    // not failed.
    EXPECT_EQ(page->programs().content->state(), LoadState::empty);
}

// "다시 시도" loads its own section again; the activity's runs the whole chain again.
TEST_F(MyPageTest, RetryLoadsTheFailedSectionAgain)
{
    // Signed in again: the lists are asked anew.
    testing_support::runTask(myData.reset());
    server.route(kSongs, FakeReply::text("down", 500));
    server.route(kMyReplies, FakeReply::closeWithoutAnswer());
    open();
    ASSERT_EQ(page->songs().content->state(), LoadState::error);
    ASSERT_EQ(page->activity().content->state(), LoadState::error);

    // Double clicked while the list still fails: one request, though "다시 시도" is back
    // under the pointer for the second click.
    for (const int gap : testing_support::kDoubleClickGapsMs) {
        SCOPED_TRACE(gap);
        // Counted anew for each gap, as the requests of the earlier passes are still in the list.
        const qsizetype asked = server.requestsTo(kSongs).size();
        testing_support::doubleClick(page->songs().content->retryButton(), gap, [this](int ms) { settle(ms); });
        idle();
        // The error has to be back before the next pass, which needs the retry button again.
        ASSERT_EQ(page->songs().content->state(), LoadState::error);
        EXPECT_EQ(server.requestsTo(kSongs).size(), asked + 1);
    }

    server.route(kSongs, listReply("MySongList", songRows(2)));
    QTest::mouseClick(page->songs().content->retryButton(), Qt::LeftButton);
    idle();
    EXPECT_EQ(page->songs().content->state(), LoadState::ready);
    EXPECT_EQ(rowsOf(page->songs()).size(), 2);
    EXPECT_EQ(page->activity().content->state(), LoadState::error);
    // The one request is from the opening: retrying the songs, even several times, left the
    // activity's chain alone.
    EXPECT_EQ(server.requestsTo(kTexts).size(), 1);

    server.route(kMyReplies, listReply("My_Reply", replyRows(2)));
    // From here on the counts cover the activity's retry alone.
    server.clearRequests();
    QTest::mouseClick(page->activity().content->retryButton(), Qt::LeftButton);
    idle();
    EXPECT_EQ(page->activity().content->state(), LoadState::ready);
    EXPECT_EQ(page->activityRecords().size(), 2);
    EXPECT_TRUE(page->activity().seeAll->isVisible());
    // The texts are asked again although only the replies had failed, because the retry starts at
    // the head of the chain.
    EXPECT_EQ(server.requestsTo(kTexts).size(), 1);
    EXPECT_EQ(server.requestsTo(kMyReplies).size(), 1);
    EXPECT_TRUE(server.requestsTo(kSongs).isEmpty());
}

// Of two reloads of the activity, the later one's answers stay even when the earlier one's
// come last.
TEST_F(MyPageTest, TheNewestActivityLoadWins)
{
    server.route(kMyReplies, listReply("My_Reply", replyRows(2)));
    open();
    // The three loads of the replies are the opening with two rows, the first return with two rows
    // but late, and the second return with one row at once.
    server.route(kMyReplies, listReply("My_Reply", replyRows(2)).delayed(testing_support::scaledWaitMs(600)));
    visitHistory();
    // The slow request must have reached the server before the route is replaced; otherwise it
    // could be given the quick answer meant for the next one.
    ASSERT_TRUE(waitFor([this] { return server.requestsTo(kMyReplies).size() == 2; }));
    server.route(kMyReplies, listReply("My_Reply", {replyRows(2).at(1)}));
    visitHistory();
    ASSERT_TRUE(waitFor([this] { return server.requestsTo(kMyReplies).size() == 3; }));
    idle();
    EXPECT_FALSE(page->isLoading());
    // One record is the answer to the last request; two would mean that the late one had replaced
    // it.
    EXPECT_EQ(page->activityRecords().size(), 1);
}

// A like taken back on the likes screen is gone from the preview on return.
TEST_F(MyPageTest, AnUnlikeShowsOnReturn)
{
    server.route(kSongs, listReply("MySongList", songRows(2)));
    // The like switch answers under "RetVal".
    server.route(kModifyLike, FakeReply::json(R"({"RetVal":"SUC"})"));
    open();
    ASSERT_EQ(rowsOf(page->songs()).size(), 2);
    QTest::mouseClick(page->songs().seeAll, Qt::LeftButton);
    RouteMyLike *likes = pushed<RouteMyLike>();
    ASSERT_NE(likes, nullptr);
    waitFor([&] { return likes->songRows().size() == 2; });
    QTest::mouseClick(likes->songRows().first()->heart(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return likes->songRows().size() == 1; }));
    settle();
    QTest::mouseClick(likes->findChild<MyTabBar *>()->backButton(), Qt::LeftButton);
    settle(1000);
    // The song route still answers both rows, so a single row can't come from a fresh fetch: the
    // preview has to follow the like taken back on the other screen.
    ASSERT_TRUE(waitFor([this] { return rowsOf(page->songs()).size() == 1; }));
    EXPECT_EQ(static_cast<TileSong *>(rowsOf(page->songs()).first())->song()->songProgPK, 2);
}

// The history gets the page's lists; a reply deleted there is gone after the return, which
// loads the activity again.
TEST_F(MyPageTest, TheActivityReloadsAfterTheHistory)
{
    server.route(kMyReplies, listReply("My_Reply", replyRows(2)));
    server.route(kDelToDjReply, FakeReply::json(resultBody(QStringLiteral("SUC"))));
    open();
    ASSERT_EQ(server.requestsTo(kMyReplies).size(), 1);
    QTest::mouseClick(page->activity().seeAll, Qt::LeftButton);
    RouteMyHistory *history = pushed<RouteMyHistory>();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->replies().size(), 2);
    // The reply tiles, with their delete buttons, are looked up after switching to the tab at
    // index 2.
    history->tabs()->setCurrentIndex(2);
    settle();
    QList<TileMyReply *> tiles = history->findChildren<TileMyReply *>();
    ASSERT_EQ(tiles.size(), 2);
    // Replaced before the deletion, so that the reload on return no longer brings reply 1; at(1)
    // is the second row, reply 2.
    server.route(kMyReplies, listReply("My_Reply", {replyRows(2).at(1)}));
    QTest::mouseClick(tiles.first()->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
    ASSERT_TRUE(waitFor([&] { return history->replies().size() == 1; }));
    settle();
    QTest::mouseClick(history->bar()->backButton(), Qt::LeftButton);
    // The first request came from the opening, so the second one is the reload started by the
    // return.
    ASSERT_TRUE(waitFor([this] { return server.requestsTo(kMyReplies).size() == 2; }));
    idle();
    EXPECT_EQ(page->activityRecords().size(), 1);
}

// A reply deleted in the history while the activity reloads slowly (the reload asked on the
// return from the history, answered late with the reply still in it) stays deleted when that
// answer arrives: in the history and on "MY" under it.
TEST_F(MyPageTest, AReplyDeletedDuringASlowReloadStaysDeleted)
{
    server.route(kMyReplies, listReply("My_Reply", replyRows(2)));
    server.route(kDelToDjReply, FakeReply::json(resultBody(QStringLiteral("SUC"))));
    open();
    ASSERT_EQ(page->activityRecords().size(), 2);
    // Real time: the page's own clock (and so its wait for an answer) stands still meanwhile.
    server.route(kMyReplies, listReply("My_Reply", replyRows(2)).delayed(4000));

    QTest::mouseClick(page->activity().seeAll, Qt::LeftButton);
    QPointer<RouteMyHistory> history = pushed<RouteMyHistory>();
    ASSERT_TRUE(history);
    QTest::mouseClick(history->bar()->backButton(), Qt::LeftButton);
    settle(1000);
    // Both are needed: the first history is gone, so the next pushed() can't find it, and the slow
    // reload has reached the server.
    ASSERT_TRUE(waitFor([&] { return history.isNull() && server.requestsTo(kMyReplies).size() == 2; }));
    ASSERT_TRUE(page->isLoading());

    QTest::mouseClick(page->activity().seeAll, Qt::LeftButton);
    history = pushed<RouteMyHistory>();
    ASSERT_TRUE(history);
    history->tabs()->setCurrentIndex(2);
    settle();
    const QList<TileMyReply *> tiles = history->findChildren<TileMyReply *>();
    // The reload is still open, so these two tiles come from the lists the page already held.
    ASSERT_EQ(tiles.size(), 2);
    QTest::mouseClick(tiles.first()->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
    ASSERT_TRUE(waitFor([&] { return history->replies().size() == 1; }));
    // The deletion must fall before the late answer. Had the reload ended already, the checks
    // below would say nothing about their order.
    ASSERT_TRUE(page->isLoading()) << "the reload must still be on its way";

    ASSERT_TRUE(waitFor([this] { return !page->isLoading(); }));
    settle();
    // The reload that ends on the page underneath must not close or replace the open history.
    ASSERT_TRUE(history);
    // The late answer holds both replies, so two here would mean that it had brought the deleted
    // one back.
    EXPECT_EQ(history->replies().size(), 1);
    EXPECT_EQ(history->findChildren<TileMyReply *>().size(), 1);
    EXPECT_EQ(page->activityRecords().size(), 1);
}

// Answers that come after the tab was left change nothing, and the rest of the chain ends.
TEST_F(MyPageTest, ALoadEndingAfterTheTabWasLeft)
{
    server.route(kTexts, listReply("My_Text", {}).delayed(300));
    // Not through open(), which would wait for the load to end; the page has to go while the texts
    // are still on their way.
    page = show<RouteMy>([this] { return new RouteMy(context); });
    QPointer<RouteMy> shown(page);
    // The page is destroyed along with its window, which the guarded pointer confirms below. The
    // plain pointer is set to null so that nothing reaches the deleted page through it.
    window.reset();
    page = nullptr;
    EXPECT_TRUE(shown.isNull());
    // The request was sent before the page went but may reach the server only afterwards, so it is
    // waited for.
    ASSERT_TRUE(waitFor([this] { return server.requestsTo(kTexts).size() == 1; }));
    // Real time, and longer than the 300 ms delay, so that the texts have been answered by now.
    QTest::qWait(500);
    settle();
    // The replies would be the next step of the chain; no request for them shows that it stopped
    // after the texts.
    EXPECT_TRUE(server.requestsTo(kMyReplies).isEmpty());
}
