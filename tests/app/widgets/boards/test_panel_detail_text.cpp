/*
 * Tests the page that shows one board entry: its head, text, replies and the bar to its
 * neighbours. A test fills DetailTextValues for a listener's text or a notice, pushes the page,
 * and uses the header controls by calling runReport, runDelete or runEdit on the home controller.
 * The page's outcome comes back as its popped value, true after a report, a deletion or an edit
 * and false after a plain back, while the recorded requests show what was sent. The first test
 * places the page under a docked player bar instead, and the last checks the neighbour rules
 * without a page.
 */
#include "app/controllers/controller_floating_bottom_panel.h"
#include "app/controllers/panel_music_request_controller.h"
#include "app/controllers/panel_to_dj_board_controller.h"
#include "app/widgets/boards/tile_previous_next_board_bar.h"
#include "app/widgets/controls/control_floating_bottom_panel_padding.h"
#include "app/widgets/dialogs/dialog_radio.h"
#include "app/widgets/dialogs/labeled_radio.h"
#include "app/widgets/kit/counted_line_edit.h"
#include "app/widgets/kit/counted_text_edit.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/kit/tab_strip.h"
#include "app/widgets/replies/reply_views.h"
#include "app/widgets/writing/song_request.h"
#include "app/widgets/writing/to_dj_write.h"
#include "app/widgets/writing/to_dj_write_p.h"
#include "tests/app/widgets/boards/board_fixture.h"
#include "tests/support/test_helpers.h"
#include "toolkit/others_text.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

using namespace board_testing;

namespace {

// Type 1 is a song request, whose title has the form "song - singer"; other types get a plain
// title. The id 7013 is what the delete and edit tests expect to find in their requests as textID.
DetailTextValues textValues(int userNo, int textType = 0)
{
    DetailTextValues values;
    values.pid = kBoardPid;
    values.ch = 1;
    values.programName = QStringLiteral("커피 한 잔의 수다");
    values.title = textType == 1 ? QStringLiteral("밤편지 - 아이유") : QStringLiteral("출근길 인사");
    values.author = QStringLiteral("아침햇살");
    values.date = QStringLiteral("2026-12-14 15:20:11");
    values.body = QStringLiteral("오늘도 좋은 하루");
    values.id = 7013;
    values.showReplies = true;
    values.textType = textType;
    values.authorUserNo = userNo;
    return values;
}

// Leaves authorUserNo unset, which is what makes the page treat the entry as a notice: no replies,
// and nobody to report.
DetailTextValues noticeValues()
{
    DetailTextValues values;
    values.pid = kBoardPid;
    values.title = QStringLiteral("연말 특집 방송 안내");
    values.author = QStringLiteral("제작진");
    values.date = QStringLiteral("2024-03-05 10:00:00");
    values.body = QStringLiteral("공개 방송");
    return values;
}

class DetailTextTest : public BoardTest
{
public:
    // The outer optional says whether the page has closed, the QVariant inside what it returned.
    // An empty QVariant converts to false, so a page closed without a value counts as unchanged.
    bool popped(const std::shared_ptr<std::optional<QVariant>> &result, bool changed)
    {
        return waitFor([&] { return result->has_value() && (*result)->toBool() == changed; });
    }
};

// Under the docked player bar of the programme home: at the page's first view its reply
// field and send button are whole in view above the bar, however long the text.
TEST_F(DetailTextTest, TheReplyFieldIsWholeAboveThePlayerBarAtFirstView)
{
    // One line is shorter than the page and 60 lines are far longer, so the field's place is
    // checked with and without text to scroll.
    for (const int lines : {1, 14, 60}) {
        SCOPED_TRACE(lines);
        FloatingBottomPanelController panel;
        panel.showingPanel();
        panel.toDock();
        settle(FloatingBottomPanelController::kAnimationMs * 4);
        // Without a bar of some height the checks below would pass without proving anything.
        ASSERT_GT(panel.floatingBottomPanelSize(), 0);
        DetailTextValues values = textValues(kMe + 1);
        QStringList body;
        for (int line = 0; line < lines; ++line)
            body.append(QStringLiteral("%1번째 줄: 오늘도 좋은 하루").arg(line + 1));
        values.body = body.join(QLatin1Char('\n'));
        // Declared after the panel, so it is destroyed first, and the padding widget inside it is
        // gone before the panel controller it refers to.
        QWidget host;
        host.resize(432, 738);
        auto *page = new PanelDetailText(context, home.get(), values);
        auto *padding = new ControlFloatingBottomPanelPadding(panel, page, 0, &host);
        padding->setGeometry(host.rect());
        host.show();
        settle();
        ASSERT_NE(page->replies(), nullptr);
        // The lowest line the controls may reach. The padding widget fills the host, so with a
        // bottom padding of, say, 80 this is 738 - 80 = 658.
        const int clearBottom = padding->height() - int(padding->metrics().bottomPadding);
        for (QWidget *control : {static_cast<QWidget *>(page->replies()->input()->field()), static_cast<QWidget *>(page->replies()->input())}) {
            ASSERT_TRUE(control->isVisible());
            const QRect shown(control->mapTo(padding, QPoint(0, 0)), control->size());
            EXPECT_GE(shown.top(), 0);
            EXPECT_LE(shown.bottom(), clearBottom) << "the field reaches " << shown.bottom() - clearBottom << " px under the player bar";
        }
        // The text still scrolls, clear of the field.
        QScrollBar *bar = page->scrollArea()->verticalScrollBar();
        // Even at the end of the text the scrolling area must stop above the input, so the last
        // line is not hidden behind the field.
        bar->setValue(bar->maximum());
        const QRect viewport(page->scrollArea()->viewport()->mapTo(padding, QPoint(0, 0)), page->scrollArea()->viewport()->size());
        EXPECT_LE(viewport.bottom(), page->replies()->input()->mapTo(padding, QPoint(0, 0)).y());
    }
}

TEST_F(DetailTextTest, HeaderControlsFollowTheKindOfEntry)
{
    // The author decides first: none means notice. With an author, the entry counts as one's own
    // only when the numbers match and the user is signed in, so the last case is normal despite
    // the equal number.
    struct Case
    {
        const char *name;
        std::optional<int> author;
        bool signedIn;
        TextDetailControlType type;
    };
    const Case cases[] = {
        {"notice or photo", std::nullopt, true, TextDetailControlType::notice},
        {"own text", kMe, true, TextDetailControlType::my},
        {"another's text", kOtherMember, true, TextDetailControlType::normal},
        {"own number signed out", kMe, false, TextDetailControlType::normal},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PanelDetailTextController::controlTypeFor(c.author, c.signedIn, kMe), c.type) << c.name;

    pushDetail(textValues(kMe));
    ASSERT_TRUE(home->controlsVisible());
    EXPECT_EQ(home->controlType(), TextDetailControlType::my);
    // Another tab of the home takes them away.
    PanelToDJBoardController board(context, home.get(), boardProgramme(), 1);
    // Goes to tab 1, the index the board controller was built with, and then on to tab 3, so that
    // the second call leaves that board.
    home->setTabIndex(1);
    home->setTabIndex(3);
    EXPECT_FALSE(home->controlsVisible());
}

TEST_F(DetailTextTest, TheHeadShowsTheDateAndA24HourTime)
{
    pushDetail(textValues(kOtherMember));
    // The time is shown on a twelve-hour clock: 15:20:11 becomes 3:20 with the word for afternoon,
    // and the seconds are dropped. The notice's 10:00:00 gets the word for morning.
    EXPECT_EQ(detail->dateLabel()->text(), QStringLiteral("2026-12-14 오후 3:20"));
    EXPECT_NE(detail->replies(), nullptr);
    // Pushed on top of the first page without closing it, so the header controls must now follow
    // the notice and no longer the text below.
    pushDetail(noticeValues());
    EXPECT_EQ(detail->dateLabel()->text(), QStringLiteral("2024-03-05 오전 10:00"));
    EXPECT_EQ(detail->replies(), nullptr);
    EXPECT_EQ(home->controlType(), TextDetailControlType::notice);
}

TEST_F(DetailTextTest, AReportNeedsAReasonAndItsSuccessPopsTrue)
{
    server.route(kWriteNotify, FakeReply::json(resultBody(QStringLiteral("SUC"))));
    server.route(QStringLiteral("/50/08/SetInfo_HideUser.asp"), FakeReply::json(resultBody(QStringLiteral("SUC"))));

    // Signed out: the login message, nothing sent.
    login.signedIn = false;
    auto result = pushDetail(textValues(kOtherMember));
    home->runReport();
    ASSERT_TRUE(waitForDialog(QStringLiteral("로그인이 필요한 기능입니다.")));
    tapBarrier();
    // Gives the login message time to go away, so that the next dialog check does not find it.
    settle(2500);
    login.signedIn = true;

    // Closed without a reason: nothing sent, the page stays.
    home->runReport();
    ASSERT_TRUE(waitFor([this] { return dialog<RadioDialog>() != nullptr; }));
    settle(200);
    QTest::mouseClick(dialog<RadioDialog>()->closeButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(server.requestsTo(kWriteNotify).isEmpty());
    EXPECT_FALSE(result->has_value());

    // The head's tap reports too; reason 2.
    QTest::mouseClick(detail->head(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(waitFor([this] { return dialog<RadioDialog>() != nullptr; }));
    settle(200);
    // Rows count from 0 and reasons from 1, so the row at index 1 is sent as codeWhy 2.
    QTest::mouseClick(dialog<RadioDialog>()->rows().at(1), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(dialog<RadioDialog>()->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(popped(result, true));
    const fakes::RecordedRequest sent = server.requestsTo(kWriteNotify).value(0);
    EXPECT_EQ(param(sent, QStringLiteral("codeWhere")), QStringLiteral("3"));
    EXPECT_EQ(param(sent, QStringLiteral("codeWhy")), QStringLiteral("2"));
    EXPECT_EQ(param(sent, QStringLiteral("suspectUserNo")), QString::number(kOtherMember));
    // A successful report also blocks the author, which is why the hide-user path was given an
    // answer at the start.
    EXPECT_TRUE(myData.checkBlockedUser(kOtherMember));
    EXPECT_TRUE(waitForDialog(QStringLiteral("신고하였습니다.")));
    EXPECT_FALSE(home->controlsVisible());
}

TEST_F(DetailTextTest, TheOwnTextsHeadReportsNothingNorDoesANotice)
{
    for (const DetailTextValues &values : {textValues(kMe), noticeValues()}) {
        auto result = pushDetail(values);
        // Starts after the push, so it catches just what the tap on the head logs.
        testing_support::LogCapture captured;
        QTest::mouseClick(detail->head(), Qt::LeftButton, {}, QPoint(5, 5));
        settle();
        EXPECT_EQ(dialog(), nullptr);
        // The message is expected exactly when there is no author. A notice logs it, while a tap
        // on one's own text does nothing and stays silent.
        EXPECT_EQ(captured.contains(QStringLiteral("textUserNo is null")), !values.authorUserNo);
        window->maybePop();
        ASSERT_TRUE(popped(result, false));
    }
}

TEST_F(DetailTextTest, DeleteAsksFirstAndStaysWhenRefused)
{
    auto result = pushDetail(textValues(kMe));
    home->runDelete();
    ASSERT_TRUE(waitForDialog(QStringLiteral("게시글을 삭제하시겠습니까?")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("취소")));
    EXPECT_TRUE(server.requestsTo(kDelToDj).isEmpty());

    // The server answers, but with a code other than SUC. The page must show that code as the
    // reason and stay open, so the user can try again.
    server.route(kDelToDj, FakeReply::json(resultBody(QStringLiteral("NOT_OWNER"))));
    home->runDelete();
    ASSERT_TRUE(waitForDialog(QStringLiteral("게시글을 삭제하시겠습니까?")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
    ASSERT_TRUE(waitForDialog(QStringLiteral("삭제에 실패하였습니다. 잠시 후 다시 시도해 주십시오.\n사유: NOT_OWNER")));
    // Waits out the failure message before looking at the result, so a late pop would be noticed
    // and the next question is not mixed up with it.
    settle(2500);
    EXPECT_FALSE(result->has_value());

    server.route(kDelToDj, FakeReply::json(resultBody(QStringLiteral("SUC"))));
    home->runDelete();
    ASSERT_TRUE(waitForDialog(QStringLiteral("게시글을 삭제하시겠습니까?")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
    ASSERT_TRUE(waitForDialog(QStringLiteral("삭제되었습니다.")));
    ASSERT_TRUE(popped(result, true));
    // The refused attempt was recorded too, so the last request is the one that succeeded.
    const fakes::RecordedRequest sent = server.requestsTo(kDelToDj).constLast();
    EXPECT_EQ(param(sent, QStringLiteral("textID")), QStringLiteral("7013"));
    EXPECT_EQ(param(sent, QStringLiteral("userNo")), QString::number(kMe));
}

TEST_F(DetailTextTest, AnEditShowsTheNewTextAndPopsTrue)
{
    server.route(kWriteToDj, FakeReply::json(resultBody(QStringLiteral("SUC"))));
    auto result = pushDetail(textValues(kMe));
    home->runEdit(detail);
    ASSERT_TRUE(waitFor([this] { return window->findChild<ToDJWriteDialog *>() != nullptr; }));
    settle();
    ToDJWriteDialog *sheet = window->findChild<ToDJWriteDialog *>();
    // The sheet has several tabs. For an entry of type 0 the current one must be the text page,
    // already filled with the old title.
    auto *page = qobject_cast<PanelTextWrite *>(sheet->tabs()->page(sheet->tabs()->currentIndex()));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->titleField()->text(), QStringLiteral("출근길 인사"));
    page->titleField()->setText(QStringLiteral("고친 제목"));
    page->bodyField()->setPlainText(QStringLiteral("고친 본문"));
    QTest::mouseClick(page->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return !server.requestsTo(kWriteToDj).isEmpty(); }));
    ASSERT_TRUE(waitForDialog(QStringLiteral("작성이 완료되었습니다.")));
    settle(2500); // the sheet closes after its message
    // The detail page was not reopened: the saved text is put into the labels it already has. The
    // title is wrapped by isolated, the body is not.
    ASSERT_TRUE(waitFor([this] { return detail->titleLabel()->text() == toolkit::others_text::isolated(QStringLiteral("고친 제목")); }));
    EXPECT_EQ(detail->bodyLabel()->text(), QStringLiteral("고친 본문"));
    EXPECT_EQ(param(server.requestsTo(kWriteToDj).constLast(), QStringLiteral("textID")), QStringLiteral("7013"));
    // A plain back, yet the result is true, because the page remembers the edit. The list below
    // can then tell that its entry has changed.
    window->maybePop();
    ASSERT_TRUE(popped(result, true));
}

TEST_F(DetailTextTest, EditingASongRequestOffersItsTitleAsTheSong)
{
    // Type 1 makes the same edit call open the song request page, with the whole title, singer
    // included, as the search text.
    pushDetail(textValues(kMe, 1));
    home->runEdit(detail);
    ASSERT_TRUE(waitFor([this] { return window->findChild<PanelMusicRequest *>() != nullptr; }));
    settle();
    PanelMusicRequest *songs = window->findChild<PanelMusicRequest *>();
    EXPECT_EQ(songs->searchField()->text(), QStringLiteral("밤편지 - 아이유"));
}

TEST_F(DetailTextTest, TwoQuickBacksPopOnce)
{
    show<QWidget>([] { return new QWidget; });
    auto below = pushDetail(textValues(kOtherMember));
    // From here detail points to the upper page, the one that must close.
    auto top = pushDetail(textValues(kOtherMember));
    // The back key and the home's back button, before the first pop has ended.
    detail->controller().onPopInvoked();
    detail->controller().onPopInvoked();
    settle();
    ASSERT_TRUE(popped(top, false));
    EXPECT_FALSE(below->has_value());
    // The first page and the lower detail are left; a second pop would leave 1.
    EXPECT_EQ(window->routes().size(), 2);
}

TEST_F(DetailTextTest, TheBarOffersOnlyTheNeighboursThereAre)
{
    const QList<BoardEntryRef> entries{{1, QStringLiteral("첫째")}, {2, QStringLiteral("둘째")}, {3, QStringLiteral("셋째")}};
    struct Case
    {
        QList<BoardEntryRef> entries;
        qsizetype at;
        bool previous;
        bool next;
    };
    const Case cases[] = {
        {entries, 0, false, true},
        {entries, 1, true, true},
        {entries, 2, true, false},
        {entries.mid(0, 1), 0, false, false},
        {entries, 5, false, false},
    };
    for (const Case &c : cases) {
        const BoardNeighbours around = boardNeighbours(c.entries, c.at, DetailTextType::photo);
        EXPECT_EQ(around.previous.has_value(), c.previous) << c.at;
        EXPECT_EQ(around.next.has_value(), c.next) << c.at;
        TilePreviousNextBoardBar bar(around.previous, around.next);
        EXPECT_EQ(bar.previousRow() != nullptr, c.previous) << c.at;
        EXPECT_EQ(bar.nextRow() != nullptr, c.next) << c.at;
    }
    // The link carries the neighbour's own id and not its position: the entry after index 1 is at
    // index 2 and has id 3.
    EXPECT_EQ(boardNeighbours(entries, 1, DetailTextType::photo).next->link(), QStringLiteral("/programHomePhoto?boardID=3"));
    EXPECT_TRUE(BoardShortcutInfo{}.link().isEmpty());
}

} // namespace
