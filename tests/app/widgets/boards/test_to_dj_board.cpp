/*
 * Drives the board of listeners' texts to the DJ against the fake server and checks its paging,
 * filters, access rules, shortcuts, writing, links and detail page. The fixture's route reads page
 * and filter from each request and builds the reply from a replaceable function, so a test changes
 * that function, failPage or slowPage and later requests follow. Tests reach the controller and
 * the list through the board shown last, so showBoard has to run first. Most steps act on a widget
 * or the controller, wait until the loader has settled, then compare the texts, the rows and the
 * requests sent.
 */
#include "app/controllers/panel_to_dj_board_controller.h"
#include "app/navigation/route_wrong_page.h"
#include "app/navigation/rozizi_navigator_state.h"
#include "app/widgets/boards/board_entry_route.h"
#include "app/widgets/boards/panel_to_dj_board.h"
#include "app/widgets/boards/panel_to_dj_board_p.h"
#include "app/widgets/boards/tile_previous_next_board_bar.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/writing/to_dj_write.h"
#include "tests/app/widgets/boards/board_fixture.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"
#include "toolkit/others_text.h"

#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

using namespace board_testing;

namespace {

// Texts id, id+1, … by listener 2003.
QList<QJsonObject> texts(int count, int firstID = 1)
{
    // Ids count up from firstID. Tests that pass page * 100 thus keep their pages apart: ten texts
    // of page 1 are 100 to 109, those of page 2 start at 200.
    QList<QJsonObject> made;
    for (int i = 0; i < count; ++i)
        made.append(textJson(firstID + i, kOtherMember));
    return made;
}

class ToDJBoardTest : public BoardTest
{
public:
    void SetUp() override
    {
        BoardTest::SetUp();
        // The handler captures the fixture and reads its fields when a request is answered, so a
        // field changed in the middle of a test applies to the requests after it without a new
        // route.
        server.route(kToDjList, [this](const fakes::RecordedRequest &request) {
            const int page = request.queryValue(QStringLiteral("page")).toInt();
            const int songs = request.queryValue(QStringLiteral("reqSongOnly")).toInt();
            FakeReply reply = FakeReply::json(listOf(QStringLiteral("ToDJ_Text"), pages(page, songs)));
            if (failPage == page)
                reply = FakeReply::text("down", 500);
            // Set after the failing reply has replaced the normal one, so that a page can be both
            // slow and failing; set earlier, the delay would be lost with the replaced reply.
            reply.delayMs = page == slowPage ? 300 : 0;
            return reply;
        });
    }
    PanelToDJBoard *showBoard()
    {
        // The pointer follows the newest board. Rows, routes and pages taken from an earlier one
        // have to be looked up again after this call.
        board = show<PanelToDJBoard>([this] { return new PanelToDJBoard(context, home.get(), boardProgramme(), 1); });
        settle();
        return board;
    }
    // Both accessors go through board, which is null until showBoard has run.
    PanelToDJBoardController &controller() const { return board->boardController(); }
    PanelToDJBoardList *list() const { return board->list(); }
    bool hasRows(int count)
    {
        // The count alone could already match while a request is still running, for instance one
        // whose page adds nothing, so the loader has to be idle too.
        return waitFor([&] { return !controller().loader().isLoading() && controller().texts().size() == count; });
    }
    QStringList pagesAsked() const { return sentValues(kToDjList, QStringLiteral("page")); }

    // Gets the page number and the song filter as sent. The default gives an empty list, which is
    // still a valid reply for tests that need no texts.
    std::function<QList<QJsonObject>(int page, int songsOnly)> pages = [](int, int) { return QList<QJsonObject>{}; };
    // 0 means that no page fails, which works because the board's pages count from 1; slowPage
    // follows the same rule.
    int failPage = 0;
    int slowPage = 0;
    PanelToDJBoard *board = nullptr;
};

TEST_F(ToDJBoardTest, AsksForTheNextPageOnlyAtTheEndOfAFullList)
{
    struct Case
    {
        const char *name;
        QList<int> sizes; // page 1, 2, …
        QStringList asked;
    };
    // A page of ten counts as full and lets the board ask for one more; a shorter page ends the
    // list. With {10, 10, 4}, pages 1 and 2 are full and page 3 is the last, so page 4 is not
    // asked for.
    const Case cases[] = {
        {"ten: page 2", {10, 0}, {"1", "2"}},
        {"nine: never", {9}, {"1"}},
        {"twenty: page 3", {10, 10, 4}, {"1", "2", "3"}},
    };
    for (const Case &c : cases) {
        server.clearRequests();
        // value() gives 0 for a page beyond the sizes, so an unwanted request gets an empty page
        // and shows up in pagesAsked instead of reading out of range.
        pages = [&c](int page, int) { return texts(c.sizes.value(page - 1), page * 100); };
        showBoard();
        int loaded = c.sizes.first();
        ASSERT_TRUE(hasRows(loaded)) << c.name;
        // Goes one round past the sizes given: that round tries to page on where the list has
        // ended and must add neither rows nor a request. For {9} it is the only round.
        for (int page = 2; page <= c.sizes.size() + 1; ++page) {
            // The list scrolled to its very end.
            QScrollBar *bar = list()->scrollArea()->verticalScrollBar();
            bar->setValue(bar->maximum());
            // Called on top of the scrolling; the exact list of pages compared below also shows
            // that the two together do not ask for a page twice.
            controller().pagination();
            loaded += c.sizes.value(page - 1);
            ASSERT_TRUE(hasRows(loaded)) << c.name;
        }
        EXPECT_EQ(pagesAsked(), c.asked) << c.name;
    }
}

// Texts numbered past 2^32 are listed and found by their ids; a text whose member number is
// too large for its field is left out, with a log line, and the others stay.
TEST_F(ToDJBoardTest, WideIdsAreListedAndANumberTooLargeDropsOnlyItsText)
{
    // Above 2^32 = 4294967296: cut to 32 bits, this id would turn into 1705032704 and the
    // comparisons below would fail.
    constexpr qint64 kWide = 6000000000;
    pages = [](int page, int) {
        QJsonObject odd = textJson(kWide + 2, kOtherMember);
        // 2147483648, one more than the largest 32-bit int and so the smallest positive number
        // that no longer fits one.
        odd.insert(QStringLiteral("userNo"), qint64(1) << 31);
        // The odd text stands between the two good ones, so leaving it out has to keep their order
        // and make them neighbours.
        return page == 1 ? QList<QJsonObject>{textJson(kWide + 3, kOtherMember), odd, textJson(kWide + 1, kOtherMember)} : QList<QJsonObject>{};
    };
    showBoard();
    ASSERT_TRUE(hasRows(2));
    EXPECT_EQ(controller().texts().at(0).textID, kWide + 3);
    EXPECT_EQ(controller().texts().at(1).textID, kWide + 1);
    EXPECT_EQ(log.count(QStringLiteral("list entry dropped")), 1);
    const std::optional<DetailTextValues> values = controller().detailFor(kWide + 1);
    ASSERT_TRUE(values.has_value());
    EXPECT_EQ(values->id, kWide + 1);
    // Previous means the text listed above, not the one with the smaller number: here it has the
    // higher id.
    ASSERT_TRUE(values->previous.has_value());
    EXPECT_EQ(values->previous->id, kWide + 3);
}

TEST_F(ToDJBoardTest, AFilterSwitchStartsAgainAndDropsTheOlderAnswer)
{
    // Songs get the ids 900 to 902, the normal filter 100 to 109 and 200 to 204, so the first id
    // tells whose texts are listed.
    pages = [](int page, int songs) { return songs ? texts(3, 900) : texts(page == 1 ? 10 : 5, page * 100); };
    showBoard();
    ASSERT_TRUE(hasRows(10));
    // The delay keeps page 2 under way while the click on the other filter sends its own page 1,
    // which is answered at once.
    slowPage = 2;
    controller().pagination();
    QTest::mouseClick(list()->songFilter(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(hasRows(3));
    ASSERT_TRUE(testing_support::waitForAnswers()); // page 2 of "일반" arrives late
    settle();
    // Had the late page been added, there would be 3 + 5 = 8 texts.
    ASSERT_EQ(controller().texts().size(), 3);
    EXPECT_EQ(controller().texts().first().textID, 900);
    EXPECT_EQ(list()->rows().size(), 3);
    QTest::mouseClick(list()->normalFilter(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(hasRows(10));
    // Four requests: pages 1 and 2 of the normal filter, page 1 of the songs, and page 1 of the
    // normal filter once more, because switching back loads anew.
    EXPECT_EQ(sentValues(kToDjList, QStringLiteral("reqSongOnly")), (QStringList{"0", "0", "1", "0"}));
    EXPECT_EQ(pagesAsked(), (QStringList{"1", "2", "1", "1"}));
}

TEST_F(ToDJBoardTest, AFilterSwitchNeverShowsTheOtherFiltersTexts)
{
    pages = [](int page, int songs) { return songs ? texts(3, 900) : texts(page == 1 ? 10 : 0, page * 100); };
    showBoard();
    ASSERT_TRUE(hasRows(10));
    // Page 1 of "신청곡" is slow and then fails: neither while it loads nor after do the
    // "일반" texts stand under the "신청곡" filter.
    slowPage = 1;
    failPage = 1;
    QTest::mouseClick(list()->songFilter(), Qt::LeftButton, {}, QPoint(5, 5));
    // Checked straight after the click, with no waiting between: the switch itself has to empty
    // the list, not the answer that follows.
    EXPECT_TRUE(controller().texts().isEmpty());
    EXPECT_TRUE(list()->rows().isEmpty());
    EXPECT_EQ(list()->content()->state(), LoadState::loading);
    ASSERT_TRUE(waitFor([&] { return list()->content()->state() == LoadState::error; }));
    EXPECT_TRUE(list()->rows().isEmpty());

    // A reload of the same filter (back from the writing sheet, say) keeps what it shows.
    slowPage = 0;
    failPage = 0;
    // The retry keeps the chosen filter, so the three song texts come and not the ten normal ones.
    list()->content()->retryButton()->click();
    ASSERT_TRUE(hasRows(3));
    // Slow again, so that the rows are looked at while the reload is still running; the wait for
    // three rows after it then sees the reload finish.
    slowPage = 1;
    controller().update();
    EXPECT_EQ(list()->rows().size(), 3);
    ASSERT_TRUE(hasRows(3));
}

TEST_F(ToDJBoardTest, AFailedFurtherPageKeepsTheRowsAndIsAskedAgain)
{
    pages = [](int page, int) { return texts(page == 1 ? 10 : 2, page * 100); };
    showBoard();
    ASSERT_TRUE(hasRows(10));
    failPage = 2;
    controller().pagination();
    // A failed further page is told apart from a failed first one: it leaves the rows standing
    // with a retry line, where a failed first page puts the content into its error state.
    ASSERT_TRUE(waitFor([&] { return controller().loader().failure() == PagedLoaderBase::Failure::more; }));
    EXPECT_EQ(controller().texts().size(), 10);
    EXPECT_TRUE(list()->content()->retryLine()->isVisibleTo(list()));
    failPage = 0;
    // The failed page does not count as loaded, so this call asks for page 2 again and not for
    // page 3, giving 10 + 2 = 12 texts.
    controller().pagination();
    ASSERT_TRUE(hasRows(12));
    EXPECT_EQ(pagesAsked(), (QStringList{"1", "2", "2"}));
}

// The error takes the place of the rows alone: the filter stays visible and the notice keeps its
// text.
TEST_F(ToDJBoardTest, AFailedFirstPageShowsTheErrorUnderTheHeadRow)
{
    failPage = 1;
    showBoard();
    ASSERT_TRUE(waitFor([&] { return list()->content()->state() == LoadState::error; }));
    EXPECT_TRUE(list()->songFilter()->isVisible());
    EXPECT_EQ(list()->notice()->text(), QStringLiteral("사연을 보내 주세요."));
}

// Blocked and accessible are two separate answers. Another's secret is not blocked and still may
// not be opened, while one's own text blocked by the server counts as open to its writer, but only
// when signed in.
TEST_F(ToDJBoardTest, WhoMayOpenWhichText)
{
    showBoard();
    struct Case
    {
        const char *name;
        bool signedIn;
        bool locallyBlocked;
        QJsonObject text;
        bool blocked;
        bool accessible;
    };
    myData.blockedUsers(); // the local list starts empty
    // The case that hides a listener comes last and uses a number of its own, 2044, because the
    // hiding lasts for the rest of the test.
    const Case cases[] = {
        {"another's text", true, false, textJson(1, kOtherMember), false, true},
        {"own secret", true, false, textJson(2, kMe, 2), false, true},
        {"another's secret", true, false, textJson(3, kOtherMember, 2), false, false},
        {"secret signed out", false, false, textJson(4, kMe, 2), false, false},
        {"server-blocked own", true, false, textJson(5, kMe, 0, 1), false, true},
        {"server-blocked another's", true, false, textJson(6, kOtherMember, 0, 1), true, false},
        {"server-blocked own, signed out", false, false, textJson(7, kMe, 0, 1), true, false},
        {"hidden here", true, true, textJson(8, 2044), true, false},
    };
    for (const Case &c : cases) {
        // Changed without loading the board again, so the controller has to look at the sign-in
        // when it is asked, not when it was made.
        login.signedIn = c.signedIn;
        if (c.locallyBlocked) {
            server.route(QStringLiteral("/50/08/SetInfo_HideUser.asp"), FakeReply::json(resultBody(QStringLiteral("SUC"))));
            ModelBlockedUser hidden;
            hidden.hideUserNo = 2044;
            testing_support::runTask(myData.addBlockedUser(hidden));
        }
        const ModelToDJText text = ModelToDJText::fromJson(c.text);
        EXPECT_EQ(controller().isBlocked(text), c.blocked) << c.name;
        EXPECT_EQ(controller().accessAble(text), c.accessible) << c.name;
    }
    // Called without a controller: the message depends on the text alone, not on who is signed in.
    EXPECT_EQ(PanelToDJBoardController::refusalFor(ModelToDJText::fromJson(textJson(1, kOtherMember, 2))),
              QStringLiteral("비밀글입니다.\n작성자와 제작진만 확인할 수 있습니다."));
    EXPECT_EQ(PanelToDJBoardController::refusalFor(ModelToDJText::fromJson(textJson(1, kOtherMember, 0, 1))),
              QStringLiteral("글 접근 권한이 없습니다.\n자세한 사항은 고객센터를 통해 문의 바랍니다."));
}

TEST_F(ToDJBoardTest, RowsShowBlockedTextsAndATapOnOneSaysWhy)
{
    // One text for each look: a song, a text blocked by the server and another's secret. The
    // secret is not shown as blocked, yet a tap on it is refused as well, with its own message.
    pages = [](int, int) { return QList<QJsonObject>{textJson(1, kOtherMember, 1), textJson(2, kOtherMember, 0, 1), textJson(3, kOtherMember, 2)}; };
    showBoard();
    ASSERT_TRUE(hasRows(3));
    const QList<ToDJBoardRow *> rows = list()->rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_FALSE(rows.at(0)->isShownBlocked());
    EXPECT_NE(rows.at(0)->findChild<QWidget *>(QStringLiteral("toDjRowSongIcon")), nullptr);
    EXPECT_TRUE(rows.at(1)->isShownBlocked());
    EXPECT_EQ(rows.at(1)->findChild<QLabel *>(QStringLiteral("toDjRowBlocked"))->text(), ToDJBoardRow::kBlockedText);
    EXPECT_NE(rows.at(2)->findChild<QWidget *>(QStringLiteral("toDjRowSecretIcon")), nullptr);
    for (const auto &[row, message] : {std::pair{1, PanelToDJBoardController::kBlockedRefusal}, std::pair{2, PanelToDJBoardController::kSecretRefusal}}) {
        QTest::mouseClick(list()->rows().at(row), Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_TRUE(waitForDialog(message)) << row;
        // The dialog has to be gone before the next row is tapped, or waitForDialog would still be
        // reading the earlier message.
        tapBarrier();
        settle(2500);
    }
}

// A listener hidden on another screen (the chat, a reply's report) shows blocked on the board
// shown at that time, and shown again once unhidden, without the board asked again.
TEST_F(ToDJBoardTest, AListenerHiddenOrShownAgainElsewhereFollowsOnTheShownBoard)
{
    for (const char *path : {"/50/08/SetInfo_HideUser.asp", "/50/08/DelInfo_HideUser.asp"})
        server.route(QString::fromLatin1(path), FakeReply::json(R"({"Result":"SUC"})"));
    pages = [](int, int) { return QList<QJsonObject>{textJson(1, kOtherMember), textJson(2, 2007)}; };
    showBoard();
    ASSERT_TRUE(hasRows(2));
    // Counted after the first load; the same count at the end shows that both changes reached the
    // rows without a new request.
    const qsizetype asked = server.requestsTo(kToDjList).size();
    // Goes through the present rows at each call, as a change may rebuild them. The second row
    // belongs to another listener, 2007, and has to stay as it is throughout.
    const auto shownBlocked = [this] {
        QList<bool> shown;
        for (const ToDJBoardRow *row : list()->rows())
            shown.append(row->isShownBlocked());
        return shown;
    };
    ASSERT_EQ(shownBlocked(), (QList<bool>{false, false}));

    testing_support::runTask(myData.addBlockedUser(ModelBlockedUser{kOtherMember, 2, QStringLiteral("청취자2003")}));
    EXPECT_TRUE(waitFor([&] { return shownBlocked() == QList<bool>{true, false}; }));
    testing_support::runTask(myData.removeBlockedUser(kOtherMember));
    EXPECT_TRUE(waitFor([&] { return shownBlocked() == QList<bool>{false, false}; }));
    EXPECT_EQ(server.requestsTo(kToDjList).size(), asked);
}

TEST_F(ToDJBoardTest, ShortcutsRunAmongTheTextsOneMayOpen)
{
    // A, blocked, B, another's secret, C.
    pages = [](int, int) {
        return QList<QJsonObject>{textJson(1, kOtherMember), textJson(2, 2007, 0, 1), textJson(3, kOtherMember), textJson(4, 2005, 2),
                                  textJson(5, kOtherMember)};
    };
    showBoard();
    ASSERT_TRUE(hasRows(5));
    // Gives the ids of the neighbours as a pair, with 0 where there is none, and {-1, -1} when
    // detailFor gives nothing because the text itself may not be opened.
    const auto around = [&](int id) {
        const std::optional<DetailTextValues> values = controller().detailFor(id);
        const auto idOf = [](const std::optional<BoardShortcutInfo> &s) { return s ? int(s->id) : 0; };
        return values ? std::pair{idOf(values->previous), idOf(values->next)} : std::pair{-1, -1};
    };
    // The way from 1 to 3 steps over the blocked 2, and from 3 to 5 over the secret 4; the same
    // texts are skipped going back.
    EXPECT_EQ(around(1), (std::pair{0, 3}));
    EXPECT_EQ(around(3), (std::pair{1, 5}));
    EXPECT_EQ(around(5), (std::pair{3, 0}));
    EXPECT_EQ(around(2), (std::pair{-1, -1}));
    EXPECT_EQ(around(4), (std::pair{-1, -1}));
    const std::optional<DetailTextValues> values = controller().detailFor(3);
    ASSERT_TRUE(values && values->previous);
    EXPECT_EQ(values->previous->kind, DetailTextType::todj);
    EXPECT_EQ(values->previous->link(), QStringLiteral("/programHomeToDj?boardID=1"));

    pages = [](int, int) { return QList<QJsonObject>{textJson(7, kOtherMember), textJson(8, 2007, 0, 1)}; };
    controller().update();
    // The five old texts may stand until the answer is read, so the wait is for the count to
    // become 2.
    ASSERT_TRUE(waitFor([&] { return controller().texts().size() == 2; }));
    EXPECT_EQ(around(7), (std::pair{0, 0}));
}

TEST_F(ToDJBoardTest, TheWriteButtonFollowsSignInAndReloadsAfterTheSheet)
{
    login.signedIn = false;
    showBoard();
    EXPECT_FALSE(list()->writeButton()->isVisible());
    login.signedIn = true;
    // Hidden and shown again so that the list takes up the new sign-in state as it appears.
    list()->hide();
    list()->show();
    ASSERT_TRUE(list()->writeButton()->isVisible());

    // Blocked from writing: the message and no sheet.
    setBlocked(true);
    // setBlocked changes only what the server answers; the provider learns of it through this
    // update, here and after the unblocking below.
    testing_support::runTask(blocked.update(1, kBoardPid));
    ASSERT_TRUE(blocked.isBlocked());
    QTest::mouseClick(list()->writeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForDialog(PanelToDJBoardController::kWriteBlocked));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
    EXPECT_EQ(window->findChild<ToDJWriteDialog *>(), nullptr);

    setBlocked(false);
    testing_support::runTask(blocked.update(1, kBoardPid));
    const qsizetype before = server.requestsTo(kToDjList).size();
    QTest::mouseClick(list()->writeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return window->findChild<ToDJWriteDialog *>() != nullptr; }));
    settle();
    QTest::mouseClick(window->findChild<ToDJWriteDialog *>()->closeButton(), Qt::LeftButton);
    settle();
    // Exactly one more request, for page 1, although the sheet was closed with nothing written.
    ASSERT_TRUE(waitFor([&] { return server.requestsTo(kToDjList).size() == before + 1; }));
    EXPECT_EQ(sentValues(kToDjList, QStringLiteral("page")).constLast(), QStringLiteral("1"));
}

TEST_F(ToDJBoardTest, TheLinkToATextShowsTheWrongPageUnlessItIsLoadedAndMayBeOpened)
{
    pages = [](int, int) { return QList<QJsonObject>{textJson(1, kOtherMember), textJson(2, kOtherMember, 2), textJson(3, kOtherMember)}; };
    struct Case
    {
        const char *name;
        int boardID;
        bool detail;
    };
    const Case cases[] = {{"loaded", 3, true}, {"missing", 99, false}, {"secret of another", 2, false}};
    for (const Case &c : cases) {
        showBoard();
        ASSERT_TRUE(hasRows(3));
        // The link is pushed from the board's own nested navigator, so the page opens inside the
        // board and is found among its children.
        toolkit::Navigator *nested = board->navigatorState()->navigator();
        toolkit::fireAndForget(RoziziNavigator::pushNamed(nested->currentRoute()->host(), QStringLiteral("/programHomeToDj?boardID=%1").arg(c.boardID)), QStringLiteral("test"));
        settle();
        auto *route = board->findChild<BoardEntryRoute *>();
        ASSERT_NE(route, nullptr) << c.name;
        EXPECT_EQ(route->boardID(), c.boardID) << c.name;
        EXPECT_EQ(route->showsWrongPage(), !c.detail) << c.name;
        if (c.detail) {
            EXPECT_EQ(route->detail()->titleLabel()->text(), toolkit::others_text::isolated(QStringLiteral("글 3"))) << c.name;
            // Text 3 is the last in the list, so it has no next row; its previous one is text 1,
            // since the secret 2 is skipped.
            ASSERT_NE(route->detail()->bar()->previousRow(), nullptr);
            EXPECT_EQ(route->detail()->bar()->nextRow(), nullptr);
        }
    }
}

TEST_F(ToDJBoardTest, ATapOpensTheDetailAndATrueResultReloads)
{
    pages = [](int, int) { return texts(3); };
    showBoard();
    ASSERT_TRUE(hasRows(3));
    // Row 1 holds text 2, the middle one of three, so it has a neighbour on either side.
    QTest::mouseClick(list()->rows().at(1), Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    auto *page = board->findChild<PanelDetailText *>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->titleLabel()->text(), toolkit::others_text::isolated(QStringLiteral("글 2")));
    EXPECT_EQ(home->controlType(), TextDetailControlType::normal);
    const qsizetype before = server.requestsTo(kToDjList).size();
    // "다음글": this page answers its opener, the next text opens in its place.
    QTest::mouseClick(page->bar()->nextRow(), Qt::LeftButton);
    settle();
    auto *route = board->findChild<BoardEntryRoute *>();
    ASSERT_NE(route, nullptr);
    // The route can exist before its detail page does, so the detail is waited for before it is
    // read.
    ASSERT_TRUE(waitFor([&] { return route->detail() != nullptr; }));
    EXPECT_EQ(route->detail()->titleLabel()->text(), toolkit::others_text::isolated(QStringLiteral("글 3")));
    QStringList names;
    for (const toolkit::Route *open : board->navigatorState()->navigator()->routes())
        names.append(open->settings().name);
    // Two routes, not three: the next text took the place of the first detail. The name is the
    // bare path, without the boardID of the link.
    EXPECT_EQ(names, (QStringList{"/", "/programHomeToDj"}));
    EXPECT_EQ(server.requestsTo(kToDjList).size(), before); // nothing changed: no reload
}

} // namespace
