/*
 * Tests the board that shows a programme's photos, polls and notices as three sections, loaded
 * from three separate lists. The fixture routes an answer for each list before the test body runs;
 * a test replaces the ones it needs different, calls showBoard, waits with loaded, and then checks
 * the widgets or the controller behind them. Clicks and links open further pages in the board's
 * nested navigator, and those pages work from the board's own controller. The last test shows the
 * whole programme home instead and counts the requests it makes.
 */
#include "app/navigation/rozizi_navigator.h"
#include "app/navigation/rozizi_navigator_state.h"
#include "app/routes/route_program_home.h"
#include "app/widgets/boards/board_entry_route.h"
#include "app/widgets/boards/from_dj_pages_p.h"
#include "app/widgets/boards/from_dj_section_view.h"
#include "app/widgets/boards/from_dj_tiles_p.h"
#include "app/widgets/boards/panel_from_dj_board.h"
#include "app/widgets/boards/panel_from_dj_board_p.h"
#include "app/widgets/boards/tile_previous_next_board_bar.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/kit/tab_strip.h"
#include "tests/app/widgets/boards/board_fixture.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"
#include "toolkit/others_text.h"

#include <QPushButton>

using namespace board_testing;
using Section = PanelFromDJBoardController::Section;

namespace {

// The id runs through the title, text and file names, so a test can tell from a label which photo
// it sees. Its last digit also ends the date: 503 gives 2026-12-13.
QJsonObject photoJson(int id)
{
    return QJsonObject{
        {QStringLiteral("photoID"), id},
        {QStringLiteral("modDate"), QStringLiteral("2026-12-1%1 09:00:00").arg(id % 10)},
        {QStringLiteral("title"), QStringLiteral("사진 %1").arg(id)},
        {QStringLiteral("content"), QStringLiteral("설명 %1").arg(id)},
        {QStringLiteral("writer"), QStringLiteral("제작진")},
        {QStringLiteral("img"), QStringLiteral("photo_%1.jpg").arg(id)},
        {QStringLiteral("thumb"), QStringLiteral("photo_%1_t.jpg").arg(id)},
        {QStringLiteral("cntReply"), 1},
    };
}

// The date is passed through as it is, so that a test can send one with a two-digit year. The
// third item has an empty text but still a count of 1.
QJsonObject pollJson(int id, const QString &date)
{
    return QJsonObject{
        {QStringLiteral("poll_ID"), id},
        {QStringLiteral("broadDate"), date},
        {QStringLiteral("pollTitle"), QStringLiteral("질문 %1").arg(id)},
        {QStringLiteral("item1"), QStringLiteral("가")},
        {QStringLiteral("item2"), QStringLiteral("나")},
        {QStringLiteral("item3"), QString()},
        {QStringLiteral("Cnt_1"), 3},
        {QStringLiteral("Cnt_2"), 1},
        {QStringLiteral("Cnt_3"), 1},
    };
}

QJsonObject noticeJson(int id)
{
    return QJsonObject{
        {QStringLiteral("noticeID"), id},
        {QStringLiteral("regDate"), QStringLiteral("2024-03-05 10:00:00")},
        {QStringLiteral("title"), QStringLiteral("공지 %1").arg(id)},
        {QStringLiteral("content"), QStringLiteral("내용 %1").arg(id)},
        {QStringLiteral("writer"), QStringLiteral("작가")},
    };
}

// Ids count up from 501, so photos(5) makes 501 to 505 in that order, and the photo at index n of
// the list is 501 + n.
QList<QJsonObject> photos(int count)
{
    QList<QJsonObject> made;
    for (int i = 1; i <= count; ++i)
        made.append(photoJson(500 + i));
    return made;
}

// The controller, loaded and nested helpers go through board, which is null until showBoard has
// run. The asked helper reads just the server and works without it.
class FromDJBoardTest : public BoardTest
{
public:
    void SetUp() override
    {
        BoardTest::SetUp();
        answer(kPhotoList, listOf(QStringLiteral("Prog_Photo"), photos(5)));
        // One date has eight digits and the other six, so both forms pass through the loading and
        // the captions.
        answer(kPollList, listOf(QStringLiteral("Prog_Poll"), {pollJson(41, QStringLiteral("20261214")), pollJson(40, QStringLiteral("261213"))}));
        answer(kNoticeList, listOf(QStringLiteral("Prog_Notice"), {noticeJson(301), noticeJson(300)}));
    }
    // Routing a path again replaces its answer for later requests, so a test calls this before
    // showBoard, or before the reload that should see the new list.
    void answer(const QString &path, const QByteArray &body, int delayMs = 0)
    {
        FakeReply reply = FakeReply::json(body);
        reply.delayMs = delayMs;
        server.route(path, reply);
    }
    PanelFromDJBoard *showBoard()
    {
        board = show<PanelFromDJBoard>([this] { return new PanelFromDJBoard(context, home.get(), boardProgramme(), 0); });
        settle();
        return board;
    }
    PanelFromDJBoardController &controller() const { return board->boardController(); }
    // Waits until none of the three sections is loading. A section that failed counts as finished
    // too, so the state has to be checked separately.
    bool loaded()
    {
        return waitFor([this] {
            return !controller().isPhotoLoading() && !controller().isPollLoading() && !controller().isNoticeLoading();
        });
    }
    toolkit::Navigator *nested() const { return board->navigatorState()->navigator(); }
    // Requests for the three lists together: one full load adds 3, and a retry of one section adds
    // 1.
    int asked() const
    {
        return int(server.requestsTo(kPhotoList).size() + server.requestsTo(kPollList).size() + server.requestsTo(kNoticeList).size());
    }

    PanelFromDJBoard *board = nullptr;
};

TEST_F(FromDJBoardTest, ShowsThreePhotosThreePollsAndEveryNotice)
{
    showBoard();
    ASSERT_TRUE(loaded());
    settle();
    PanelFromDJBoardPage *page = board->page();
    // Five photos are served and three get a tile. Both polls are shown, as two is below the three
    // the section has room for.
    EXPECT_EQ(page->findChildren<TileFromDJPhotoItem *>().size(), 3);
    EXPECT_EQ(page->findChildren<TileFromDJPollResultItem *>().size(), 2);
    auto *notices = page->findChild<TileFromDJNoticeItem *>();
    ASSERT_NE(notices, nullptr);
    EXPECT_EQ(notices->rows().size(), 2);
    // The byline keeps the first ten characters of "2024-03-05 10:00:00", the day, after two
    // spaces. The writer's name is wrapped by isolated, so a comparison with the plain name would
    // fail.
    EXPECT_EQ(notices->rows().first()->findChild<QLabel *>(QStringLiteral("fromDjNoticeByline"))->text(), toolkit::others_text::isolated(QStringLiteral("작가")) + QStringLiteral("  2024-03-05"));
    // The notice's detail: its whole date, no replies, no shortcuts, no header controls.
    QTest::mouseClick(notices->rows().first(), Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    auto *opened = board->findChild<PanelDetailText *>();
    ASSERT_NE(opened, nullptr);
    // The detail gets the full regDate, not the shortened day of the byline.
    EXPECT_EQ(opened->controller().values().date, QStringLiteral("2024-03-05 10:00:00"));
    EXPECT_EQ(opened->replies(), nullptr);
    EXPECT_EQ(opened->bar()->previousRow(), nullptr);
    EXPECT_EQ(opened->bar()->nextRow(), nullptr);
    EXPECT_EQ(home->controlType(), TextDetailControlType::notice);
}

TEST_F(FromDJBoardTest, AFailingSectionAloneShowsItsErrorAndRetries)
{
    server.route(kNoticeList, FakeReply::text("down", 500));
    // A photo list whose records lack a title cannot be read.
    QJsonObject untitled = photoJson(501);
    // Covers a second way to fail: the request succeeds with valid JSON, but a record in it is
    // incomplete. The one bad record puts the whole section in the error state.
    untitled.remove(QStringLiteral("title"));
    answer(kPhotoList, listOf(QStringLiteral("Prog_Photo"), {untitled}));
    showBoard();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(controller().state(Section::notice), LoadState::error);
    EXPECT_EQ(controller().state(Section::photo), LoadState::error);
    EXPECT_EQ(controller().state(Section::poll), LoadState::ready);
    FromDJSectionView *notices = board->page()->section(Section::notice);
    EXPECT_EQ(notices->content()->state(), LoadState::error);
    // Taken before the retry, so the equal count afterwards shows that the button reloads the
    // notices without asking for the polls again.
    const qsizetype pollsBefore = server.requestsTo(kPollList).size();
    // The path must answer properly before the click, or the retry would meet the same 500 and the
    // wait for ready would run out.
    answer(kNoticeList, listOf(QStringLiteral("Prog_Notice"), {noticeJson(301)}));
    QTest::mouseClick(notices->content()->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return controller().state(Section::notice) == LoadState::ready; }));
    EXPECT_EQ(server.requestsTo(kPollList).size(), pollsBefore);
    EXPECT_EQ(controller().noticeList()->size(), 1);
}

TEST_F(FromDJBoardTest, EmptyListsShowNothingAtAll)
{
    // Two shapes of an empty answer: an object without the list's key for the photos, and the key
    // with an empty array for the polls. Both count as empty, not as errors, and hide the section,
    // while the notices stay visible.
    answer(kPhotoList, "{}");
    answer(kPollList, listOf(QStringLiteral("Prog_Poll"), {}));
    showBoard();
    ASSERT_TRUE(loaded());
    settle();
    EXPECT_FALSE(board->page()->section(Section::photo)->isVisible());
    EXPECT_FALSE(board->page()->section(Section::poll)->isVisible());
    EXPECT_TRUE(board->page()->section(Section::notice)->isVisible());
    EXPECT_TRUE(controller().photoListIsEmpty());
}

TEST_F(FromDJBoardTest, ThePhotoRowOffersNeighboursInTheRowAndTheLinkInTheWholeList)
{
    showBoard();
    ASSERT_TRUE(loaded());
    settle();
    const QList<TileFromDJPhotoItem *> tiles = board->page()->findChildren<TileFromDJPhotoItem *>();
    ASSERT_EQ(tiles.size(), 3);
    // The third tile is photo 503, the last in the row. Its neighbours are taken from the three
    // photos shown, so 502 comes before it and nothing after it, although 504 is in the loaded
    // list.
    QTest::mouseClick(tiles.at(2), Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    auto *fromRow = board->findChild<PanelDetailText *>();
    ASSERT_NE(fromRow, nullptr);
    EXPECT_EQ(fromRow->titleLabel()->text(), toolkit::others_text::isolated(QStringLiteral("사진 503")));
    ASSERT_NE(fromRow->bar()->previousRow(), nullptr);
    EXPECT_EQ(fromRow->bar()->nextRow(), nullptr);
    EXPECT_NE(fromRow->replies(), nullptr);
    // The first detail is closed before the link is pushed, so the link starts from the board's
    // own page and not from on top of another detail.
    nested()->maybePop();
    settle();

    // The link opens the same photo 503, but looks it up in the whole list of five. Now there is a
    // next entry as well, 504.
    toolkit::fireAndForget(RoziziNavigator::pushNamed(nested()->currentRoute()->host(), QStringLiteral("/programHomePhoto?boardID=503")), QStringLiteral("test"));
    settle();
    auto *route = board->findChild<BoardEntryRoute *>();
    ASSERT_TRUE(route && route->detail());
    EXPECT_NE(route->detail()->bar()->previousRow(), nullptr);
    ASSERT_NE(route->detail()->bar()->nextRow(), nullptr);
    EXPECT_EQ(route->detail()->bar()->nextRow()->findChild<QLabel *>(QStringLiteral("boardShortcutTitle"))->text(), toolkit::others_text::isolated(QStringLiteral("사진 504")));
}

TEST_F(FromDJBoardTest, ALinkBeforeThePhotosArriveTurnsIntoTheDetail)
{
    // The photo request gets no answer, so the photo section stays in loading. That is why the
    // test settles here and does not wait for loaded, which would time out.
    server.route(kPhotoList, FakeReply::never());
    showBoard();
    toolkit::fireAndForget(RoziziNavigator::pushNamed(nested()->currentRoute()->host(), QStringLiteral("/programHomePhoto?boardID=502")), QStringLiteral("test"));
    settle();
    auto *route = board->findChild<BoardEntryRoute *>();
    ASSERT_NE(route, nullptr);
    // Until the list holds photo 502 the route has nothing to build a detail from, and it shows
    // its wrong-page view.
    EXPECT_TRUE(route->showsWrongPage());
    answer(kPhotoList, listOf(QStringLiteral("Prog_Photo"), photos(5)));
    // The request already sent keeps its silent reply. Reloading sends a new one, which meets the
    // new answer and lets the open route find its photo.
    controller().reload(Section::photo);
    ASSERT_TRUE(waitFor([&] { return route->detail() != nullptr; }));
    EXPECT_EQ(route->detail()->titleLabel()->text(), toolkit::others_text::isolated(QStringLiteral("사진 502")));
    // Kept: a later reload does not build it again.
    PanelDetailText *kept = route->detail();
    // Reloads the sections once more while the detail is open. Comparing the pointers proves that
    // the same page object is still there; a rebuilt page with equal text would fail.
    controller().update();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(route->detail(), kept);
}

TEST_F(FromDJBoardTest, PollCaptionsPadTheDate)
{
    EXPECT_EQ(PanelFromDJBoardController::pollCaption(QStringLiteral("20261214")), QStringLiteral("2026년 12월 14일 투표 결과"));
    // The last four digits are month and day, and what comes before them is the year, padded to
    // four digits. From 261213 that leaves 26, shown as 0026; no century is added.
    EXPECT_EQ(PanelFromDJBoardController::pollCaption(QStringLiteral("261213")), QStringLiteral("0026년 12월 13일 투표 결과"));
    showBoard();
    ASSERT_TRUE(loaded());
    settle();
    const QList<TileFromDJPollResultItem *> polls = board->page()->findChildren<TileFromDJPollResultItem *>();
    // Tiles come in the order of the list, so index 1 is poll 40, the one with the six-digit date.
    ASSERT_EQ(polls.size(), 2);
    EXPECT_EQ(polls.at(1)->caption()->text(), QStringLiteral("0026년 12월 13일 투표 결과"));
}

TEST_F(FromDJBoardTest, SeeAllPagesFollowTheBoardAndPullToRefreshReloadsAllThree)
{
    showBoard();
    ASSERT_TRUE(loaded());
    settle();
    QTest::mouseClick(board->findChild<QPushButton *>(QStringLiteral("fromDjSeeAllPhoto")), Qt::LeftButton);
    settle();
    auto *page = board->findChild<PanelFromDJPhotoItem *>();
    ASSERT_NE(page, nullptr);
    // The see-all page has a tile for each of the five photos, where the board's row stops at
    // three.
    EXPECT_EQ(page->findChildren<TileFromDJPhotoItem *>().size(), 5);
    const int before = asked();
    // Emitting the signal stands in for the pull gesture. The notice section must be loading at
    // once, before the event loop runs, which shows that a pull on the photo page also reloads the
    // other lists.
    Q_EMIT page->scrollArea()->refreshRequested();
    EXPECT_TRUE(controller().isNoticeLoading());
    ASSERT_TRUE(loaded());
    // One new request for each of the three lists, and no list asked twice.
    EXPECT_EQ(asked(), before + 3);
    // A photo from the page opens without shortcuts.
    QTest::mouseClick(page->findChildren<TileFromDJPhotoItem *>().at(4), Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    // The search starts at the current route's host, so it finds the detail on top and nothing
    // from the pages below. Photo 505 opens without neighbours here, though 504 stands before it
    // in the list.
    auto *opened = qobject_cast<PanelDetailText *>(nested()->currentRoute()->host()->findChild<PanelDetailText *>());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->titleLabel()->text(), toolkit::others_text::isolated(QStringLiteral("사진 505")));
    EXPECT_EQ(opened->bar()->previousRow(), nullptr);
    EXPECT_EQ(opened->bar()->nextRow(), nullptr);
}

// The photo page's two columns share the width the page has, also when it is narrower than
// the window (the programme home keeps its body clear of the live icons): no cell is cut off.
TEST_F(FromDJBoardTest, ThePhotoPagesCellsLieInsideThePageAtEveryWidth)
{
    // Nine photos fill four rows of two and leave one cell alone in the fifth, so the odd last
    // cell is checked as well.
    answer(kPhotoList, listOf(QStringLiteral("Prog_Photo"), photos(9)));
    showBoard();
    ASSERT_TRUE(loaded());
    settle();
    QTest::mouseClick(board->findChild<QPushButton *>(QStringLiteral("fromDjSeeAllPhoto")), Qt::LeftButton);
    settle();
    auto *page = board->findChild<PanelFromDJPhotoItem *>();
    ASSERT_NE(page, nullptr);
    // The widths shrink in steps and then return to 432, so the layout must also grow back after
    // having been narrow.
    for (const int windowWidth : {432, 348, 300, 432}) {
        window->resize(windowWidth, 768);
        settle();
        QWidget *viewport = page->scrollArea()->viewport();
        const QList<TileFromDJPhotoItem *> cells = page->findChildren<TileFromDJPhotoItem *>();
        ASSERT_EQ(cells.size(), 9);
        // Computed from the viewport and not from the window, because the page may have less room
        // than the window does.
        const int expected = PanelFromDJPhotoItem::cellWidthFor(viewport->width());
        for (qsizetype at = 0; at < cells.size(); ++at) {
            const TileFromDJPhotoItem *cell = cells.at(at);
            EXPECT_EQ(cell->width(), expected) << windowWidth << " cell " << at;
            // The ratio is width over height, so dividing the width by it gives the least height
            // of a cell. A cell may be taller, never lower.
            EXPECT_GE(cell->height(), int(expected / PanelFromDJPhotoItem::kCellRatio)) << windowWidth << " cell " << at;
            // The picture, the title and the date one under the other, all inside the cell.
            const QWidget *thumb = cell->findChild<QWidget *>(QStringLiteral("fromDjPhotoThumb"));
            const QWidget *title = cell->findChild<QWidget *>(QStringLiteral("fromDjPhotoTitle"));
            const QWidget *date = cell->findChild<QWidget *>(QStringLiteral("fromDjPhotoDate"));
            ASSERT_TRUE(thumb && title && date);
            EXPECT_GE(title->geometry().top(), thumb->geometry().bottom()) << windowWidth << " cell " << at;
            EXPECT_GE(date->geometry().top(), title->geometry().bottom()) << windowWidth << " cell " << at;
            // QRect::bottom is top + height - 1, so in a cell 200 high the last row inside is 199.
            // The right edge below is compared in the same way.
            EXPECT_LE(date->geometry().bottom(), cell->height() - 1) << windowWidth << " cell " << at;
            // Cells are placed relative to their own parent. Mapping them to the viewport gives
            // one coordinate system in which cells and page edges can be compared.
            const QRect inViewport(cell->mapTo(viewport, QPoint(0, 0)), cell->size());
            EXPECT_GE(inViewport.left(), 0) << windowWidth << " cell " << at;
            EXPECT_LE(inViewport.right(), viewport->width() - 1) << windowWidth << " cell " << at;
            // Two columns, each row below the one before.
            if (at >= 2) {
                // With two columns the cell two places back is the one directly above: cell 8 is
                // checked against cell 6. This relies on findChildren returning the cells in the
                // order they were laid out.
                const TileFromDJPhotoItem *above = cells.at(at - 2);
                EXPECT_EQ(inViewport.left(), above->mapTo(viewport, QPoint(0, 0)).x()) << windowWidth << " cell " << at;
                EXPECT_GE(inViewport.top(), above->mapTo(viewport, QPoint(0, above->height())).y()) << windowWidth << " cell " << at;
            }
        }
        // The loop compares cells within a column. This pair shows that the first two really stand
        // side by side, the first on the left.
        EXPECT_LT(cells.at(0)->mapTo(viewport, QPoint(0, 0)).x(), cells.at(1)->mapTo(viewport, QPoint(0, 0)).x());
        EXPECT_EQ(cells.at(0)->mapTo(viewport, QPoint(0, 0)).y(), cells.at(1)->mapTo(viewport, QPoint(0, 0)).y());
    }
}

// The cards of the poll page fit the navigator it opens in, and follow it when it narrows.
TEST_F(FromDJBoardTest, ThePollPagesCardsFitTheWindowAndFollowItsWidth)
{
    showBoard();
    ASSERT_TRUE(loaded());
    settle();
    QTest::mouseClick(board->findChild<QPushButton *>(QStringLiteral("fromDjSeeAllPoll")), Qt::LeftButton);
    settle();
    auto *page = board->findChild<PanelFromDJPollItem *>();
    ASSERT_NE(page, nullptr);
    for (const int windowWidth : {432, 360}) {
        window->resize(windowWidth, 768);
        settle();
        const QList<TileFromDJPollResultItem *> cards = page->findChildren<TileFromDJPollResultItem *>();
        ASSERT_EQ(cards.size(), 2);
        for (const TileFromDJPollResultItem *card : cards) {
            // The card's width follows from the window's full width, so a resize from 432 to 360
            // must change the cards that already exist.
            EXPECT_EQ(card->width(), TileFromDJPollResultItem::widthFor(windowWidth)) << windowWidth;
            const QRect inWindow(card->mapTo(window.get(), QPoint(0, 0)), card->size());
            EXPECT_TRUE(window->rect().contains(inWindow)) << windowWidth;
        }
    }
}

TEST_F(FromDJBoardTest, ThePollPageSaysWhenThereIsNoPoll)
{
    answer(kPollList, "{}");
    showBoard();
    ASSERT_TRUE(loaded());
    settle();
    // Built straight from the controller, without a push or a show, so the lists must have loaded
    // before. As a local it is gone before TearDown destroys the board and its controller.
    PanelFromDJPollItem page(controller());
    EXPECT_EQ(page.section()->content()->state(), LoadState::empty);
    EXPECT_NE(page.findChild<QLabel *>(), nullptr);
    bool said = false;
    // The page can hold other labels too, so each one is compared with the message.
    for (const QLabel *label : page.findChildren<QLabel *>())
        said = said || label->text() == PanelFromDJPollItem::kNoPolls;
    EXPECT_TRUE(said);
}

TEST_F(FromDJBoardTest, AnotherTabAndBackAsksForNothing)
{
    // The programme home builds its own board, so the fixture's board pointer stays null here and
    // loaded cannot be used. Progress is read from the request count instead.
    RouteProgramHome *shown = show<RouteProgramHome>([this] { return new RouteProgramHome(context, boardProgramme()); });
    ASSERT_TRUE(waitFor([&] { return shown->tabs() != nullptr; }));
    settle();
    // The first load has to be complete before the tabs change; a late first request would
    // otherwise look like one caused by the return.
    ASSERT_TRUE(waitFor([&] { return asked() == 3; }));
    settle();
    shown->selectTab(1);
    settle();
    shown->selectTab(0);
    // A longer wait than usual gives a reload started by the tab change time to reach the server
    // before the count is taken.
    settle(1000);
    EXPECT_EQ(asked(), 3);
}

} // namespace
