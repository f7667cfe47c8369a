// The programme boards against the stand-in, as the demo member: the to-DJ board of
// programme 1008 pages, filters, refuses another's secret text, opens a text and its next
// one, reports it (its author then shows blocked), and takes a text written on its button
// that is then opened, edited and deleted; the from-DJ board opens the photo the live
// notice names with both shortcuts. What the stand-in received is read in its request log.
#include "app/controllers/controller_route_program_home.h"
#include "app/controllers/panel_to_dj_board_controller.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/manager_onair_program_provider.h"
#include "app/managers/manager_station.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/navigation/rozizi_navigator_state.h"
#include "app/widgets/boards/board_entry_route.h"
#include "app/widgets/boards/panel_detail_text.h"
#include "app/widgets/boards/panel_from_dj_board.h"
#include "app/widgets/boards/panel_to_dj_board.h"
#include "app/widgets/boards/panel_to_dj_board_p.h"
#include "app/widgets/boards/tile_previous_next_board_bar.h"
#include "app/widgets/dialogs/dialog_radio.h"
#include "app/widgets/dialogs/screen_dialogs.h"
#include "app/widgets/kit/counted_line_edit.h"
#include "app/widgets/kit/counted_text_edit.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/kit/tab_strip.h"
#include "app/widgets/writing/to_dj_write.h"
#include "app/widgets/writing/to_dj_write_p.h"
#include "platform/app_config.h"
#include "platform/platform_services.h"
#include "tests/support/fake_sign_in.h"
#include "tests/support/fresh_process_state.h"
#include "tests/support/page_window.h"
#include "tests/support/standin_process.h"
#include "tests/support/test_config.h"
#include "tests/support/test_helpers.h"
#include "toolkit/app_context.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"
#include "toolkit/others_text.h"
#include "toolkit/page_route.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

using testing_support::waitUntil;

namespace {

// Upper limit in milliseconds for one wait, not for a whole test. A wait ends as soon as its
// condition holds, so the full 15 s is spent just where something does not happen.
constexpr int kWaitMs = 15000;
using testing_support::kDemoUserNo;
constexpr int kProgramme = 1008;

// Built anew for the home controller in SetUp and for the board in each test, so both describe the
// same programme without sharing an object.
ModelProgram programme()
{
    ModelProgram program;
    program.pid = kProgramme;
    program.ch = 0;
    program.station = 0;
    program.pName = QStringLiteral("점심 한 곡 어때요");
    program.useHome = 1;
    return program;
}

class BoardsEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testing_support::FreshProcessState::reset();
        configPath = dir.filePath(QStringLiteral("standin.json"));
        ASSERT_TRUE(standin.start(QStringLiteral(DOD_STANDIN_BINARY), configPath));
        config = std::make_unique<testing_support::ScopedConfig>(platform::AppConfig::loadFile(configPath));
        platform::installPreferences(&prefs);
        prefs.setBool(QStringLiteral("signOut"), false);
        AuthManager::initializeDevice();
        AuthManager::setUserNo(kDemoUserNo);
        AuthManager::setUserID(QStringLiteral("demo"));
        AuthManager::setDispName(QStringLiteral("데모"));
        // Made here rather than as a plain member: members are constructed before SetUp runs,
        // which would be before the reset, the configuration and the signed-in user.
        myData = std::make_unique<MyDataManager>();
        context.provide<MyDataManager>(myData.get())
            .provide<SignInService>(&signIn)
            .provide<DialogPresenter>(&dialogs)
            .provide<StationManager>(&stations)
            .provide<OnairProgramProvider>(&onair);
        // The same sign-in, data manager and dialogs as in the context above. A report run through
        // home must change the very myData that the test asks about afterwards.
        RouteProgramHomeController::Services services;
        services.signIn = &signIn;
        services.myData = myData.get();
        services.dialogs = &dialogs;
        home = std::make_unique<RouteProgramHomeController>(programme(), services);
    }
    // Runs after a fatal failure in SetUp too, when some of these pointers are still null;
    // resetting a null unique_ptr does nothing.
    void TearDown() override
    {
        // True after a failed EXPECT as well as a failed ASSERT, so the log is printed for both.
        if (HasFailure())
            std::cerr << "--- stand-in output ---\n"
                      << standin.output().toStdString();
        // The pages were built with home.get() and with the context that points to myData, so the
        // window goes first, then home, then myData.
        window.reset();
        home.reset();
        myData.reset();
        // The installed pointer refers to the fixture's own prefs member, which is destroyed after
        // TearDown; taking it back keeps it from outliving the object.
        platform::installPreferences(nullptr);
        testing_support::FreshProcessState::reset();
    }

    // W cannot be deduced from a lambda passed as a std::function, so callers name it, as in
    // show<PanelToDJBoard>(...).
    template<typename W>
    W *show(std::function<W *()> build)
    {
        return testing_support::showAsFirstPage<W>(window, std::move(build));
    }
    // Null when no dialog is on top, which is what dialogGone waits for.
    QWidget *dialog() const { return testing_support::topDialog(window.get()); }
    bool dialogSays(const QString &text) { return testing_support::dialogSays(window.get(), text, kWaitMs); }
    bool tapButton(const QString &text) { return testing_support::tapDialogButton(window.get(), text); }
    // Waits until no dialog is on top (a message that closes by itself, or one tapped away).
    bool dialogGone()
    {
        return waitUntil([&] { return dialog() == nullptr; }, kWaitMs);
    }
    // count is the number of requests to wait for: the edit asks for 2, because the new text went
    // to the same path before it. Callers read the result with value(i), which gives an empty
    // query when the entry is missing, so the comparison fails instead of reading past the end.
    QList<QUrlQuery> sentTo(const QString &path, int count = 1) { return standin.sentTo(path, count, kWaitMs); }
    // Needs toDj, which only the to-DJ test sets. The same holds for list, row, listSettles,
    // detailShown and backOnTheList.
    PanelToDJBoardController &board() const { return toDj->boardController(); }
    PanelToDJBoardList *list() const { return toDj->list(); }
    // The first match in the list's order, or null when no shown row matches. Waits call it anew
    // on each try, since a refresh may change the rows.
    ToDJBoardRow *row(const std::function<bool(const ModelToDJText &)> &pred) const
    {
        for (ToDJBoardRow *shown : list()->rows()) {
            if (pred(shown->text()))
                return shown;
        }
        return nullptr;
    }
    bool listSettles()
    {
        // An empty list does not count as settled, which covers the moment before the first load
        // has begun. With older texts still shown it can return at once, so a caller expecting a
        // change must also wait for that change.
        return waitUntil([&] { return !board().loader().isLoading() && !board().texts().isEmpty(); }, kWaitMs);
    }
    // Whether the programme home shows the controls of this detail page: the page hands
    // them over after its first frame (a call queued when it is made).
    bool controlsOf(PanelDetailText *page)
    {
        // Delivers the calls queued for this page now, instead of leaving them to a later turn of
        // the event loop.
        QCoreApplication::sendPostedEvents(page, QEvent::MetaCall);
        // Visible controls alone could belong to a page shown before, so their type is compared
        // with this page's own.
        return page->controller().values().authorUserNo && home->controlsVisible()
               && home->controlType() == page->controller().controlType();
    }
    // The detail page on top of the board's navigator, once it shows its text and the
    // programme home shows its controls.
    PanelDetailText *detailShown()
    {
        PanelDetailText *found = nullptr;
        waitUntil(
            [&] {
                // Looked up again on each try: the route on top changes while a page opens, and it
                // may not have a host yet.
                toolkit::Route *top = toDj->navigatorState()->navigator()->currentRoute();
                found = top && top->host() ? top->host()->findChild<PanelDetailText *>() : nullptr;
                return found && controlsOf(found);
            },
            kWaitMs);
        return found;
    }
    // The report's reasons, once its send button can be pressed.
    RadioDialog *reportDialog()
    {
        RadioDialog *shown = nullptr;
        waitUntil(
            [&] {
                // Gives null both when no dialog is on top and when the one on top is of another
                // kind, so the wait goes on past it.
                shown = qobject_cast<RadioDialog *>(dialog());
                // isVisibleTo asks whether the button is hidden within its dialog, whatever the
                // state of the windows around it.
                return shown && shown->sendButton()->isVisibleTo(shown) && shown->sendButton()->isEnabled();
            },
            kWaitMs);
        return shown;
    }
    // The writing sheet's page at index, once the sheet is open with it.
    PanelTextWrite *sheetPage(int index = -1)
    {
        // An index of -1 means the tab the sheet has open. A page of another kind casts to null
        // and counts as not there yet.
        PanelTextWrite *page = nullptr;
        waitUntil(
            [&] {
                ToDJWriteDialog *sheet = window->findChild<ToDJWriteDialog *>();
                page = sheet ? qobject_cast<PanelTextWrite *>(sheet->tabs()->page(index < 0 ? sheet->tabs()->currentIndex() : index))
                             : nullptr;
                return page != nullptr;
            },
            kWaitMs);
        return page;
    }
    bool backOnTheList()
    {
        // The list is the nested navigator's first route and a detail page adds one, so a single
        // route means that the detail page has been left.
        return waitUntil([&] { return toDj->navigatorState()->navigator()->routes().size() == 1; }, kWaitMs);
    }
    // ASSERT_NE needs a function returning void and leaves only this helper. When the row is
    // missing the failure is recorded and the test goes on to its next check.
    void openRow(ToDJBoardRow *shown)
    {
        ASSERT_NE(shown, nullptr);
        // The point is in the row's own coordinates, near its top left corner; without one QTest
        // clicks the middle.
        QTest::mouseClick(shown, Qt::LeftButton, {}, QPoint(5, 5));
    }

    QTemporaryDir dir;
    QString configPath;
    testing_support::StandinProcess standin;
    std::unique_ptr<testing_support::ScopedConfig> config;
    // Its initializer uses dir, and members are constructed in the order they are declared, so dir
    // must stay above it.
    platform::Preferences prefs{dir.filePath(QStringLiteral("preferences.json"))};
    testing_support::FakeSignIn signIn;
    ScreenDialogs dialogs;
    StationManager stations;
    OnairProgramProvider onair{{}};
    std::unique_ptr<MyDataManager> myData;
    toolkit::AppContext context;
    std::unique_ptr<RouteProgramHomeController> home;
    std::unique_ptr<toolkit::Navigator> window;
    // Borrowed from the page shown in the window; null in the photo test.
    PanelToDJBoard *toDj = nullptr;
};

// One long flow in which later steps rest on earlier ones: the filter step compares with the 13
// texts loaded by scrolling, and the deletion checks the id read during the edit.
TEST_F(BoardsEndToEnd, TheToDJBoardPagesFiltersOpensReportsAndTakesTheMembersText)
{
    toDj = show<PanelToDJBoard>([this] { return new PanelToDJBoard(context, home.get(), programme(), 1); });
    ASSERT_TRUE(listSettles());
    ASSERT_EQ(board().texts().size(), 10);
    // The end of the list: page 2 with the last three.
    QScrollBar *bar = list()->scrollArea()->verticalScrollBar();
    // Until the rows are laid out the bar has no range, and setting it to its maximum would leave
    // it at 0 without scrolling.
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0; }, kWaitMs));
    bar->setValue(bar->maximum());
    // Page 1 brought 10 texts and page 2 adds 3, so 10 + 3 = 13.
    ASSERT_TRUE(waitUntil([&] { return board().texts().size() == 13; }, kWaitMs));
    // Asked for page 2 (a later refresh of page 1, which a busy machine can bring, is no fault).
    EXPECT_TRUE(waitUntil(
        [&] {
            const QList<QUrlQuery> pages = testing_support::queriesSentTo(standin.output(), QStringLiteral("/50/07/GetInfo_ToDJ_List_Page_ByTextType.asp"));
            return std::any_of(pages.cbegin(), pages.cend(), [](const QUrlQuery &q) { return q.queryItemValue(QStringLiteral("page")) == QStringLiteral("2"); });
        },
        kWaitMs));
    // The member's own secret and blocked texts show; another's blocked author does not.
    EXPECT_FALSE(row([](const ModelToDJText &t) { return t.userNo == kDemoUserNo && t.blocked == 1; })->isShownBlocked());
    EXPECT_TRUE(row([](const ModelToDJText &t) { return t.userNo != kDemoUserNo && t.blocked == 1; })->isShownBlocked());

    QTest::mouseClick(list()->songFilter(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(waitUntil([&] { return sentTo(QStringLiteral("/50/07/GetInfo_ToDJ_List_Page_ByTextType.asp")).constLast().queryItemValue(QStringLiteral("reqSongOnly")) == QStringLiteral("1"); }, kWaitMs));
    // The loader can be idle before the filtered list is in, with 13 texts still shown; fewer than
    // 13 proves that the list has changed.
    ASSERT_TRUE(waitUntil([&] { return !board().loader().isLoading() && board().texts().size() < 13; }, kWaitMs));
    for (const ModelToDJText &text : board().texts())
        EXPECT_EQ(text.textType, 1) << text.title.toStdString();
    QTest::mouseClick(list()->normalFilter(), Qt::LeftButton, {}, QPoint(5, 5));
    // Without the filter the board starts again at page 1, hence 10 texts and not 13.
    ASSERT_TRUE(waitUntil([&] { return !board().loader().isLoading() && board().texts().size() == 10; }, kWaitMs));

    // Another listener's secret text.
    openRow(row([](const ModelToDJText &t) { return t.textType == 2 && t.userNo != kDemoUserNo; }));
    ASSERT_TRUE(dialogSays(PanelToDJBoardController::kSecretRefusal));
    // Nothing is tapped here: this message closes by itself, and the next row is clicked once it
    // has gone.
    ASSERT_TRUE(dialogGone());

    // A text, then the one after it through "다음글".
    openRow(row([](const ModelToDJText &t) { return t.title == QStringLiteral("출근길 인사"); }));
    PanelDetailText *page = detailShown();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->bar()->nextRow(), nullptr);
    QTest::mouseClick(page->bar()->nextRow(), Qt::LeftButton);
    // The next text comes as a new page in the board's entry route. The old page serves only for
    // comparing addresses from here on, and page is then set to the new one.
    ASSERT_TRUE(waitUntil(
        [&] {
            auto *entry = toDj->findChild<BoardEntryRoute *>();
            return entry && entry->detail() && entry->detail() != page && controlsOf(entry->detail());
        },
        kWaitMs));
    page = toDj->findChild<BoardEntryRoute *>()->detail();
    ASSERT_TRUE(page->controller().values().authorUserNo);
    // Copied now, because the report closes this page and the author is still needed for the
    // checks after it.
    const int author = *page->controller().values().authorUserNo;
    EXPECT_EQ(home->controlType(), TextDetailControlType::normal);

    // Reported: the author is hidden and the board, back at page 1, shows the text blocked.
    home->runReport();
    RadioDialog *reasons = reportDialog();
    ASSERT_NE(reasons, nullptr);
    QTest::mouseClick(reasons->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(backOnTheList());
    ASSERT_TRUE(waitUntil([&] { return myData->checkBlockedUser(author); }, kWaitMs));
    const QUrlQuery report = sentTo(QStringLiteral("/50/04/Write_Notify.asp")).value(0);
    EXPECT_EQ(report.queryItemValue(QStringLiteral("codeWhere")), QStringLiteral("3"));
    EXPECT_EQ(report.queryItemValue(QStringLiteral("suspectUserNo")), QString::number(author));
    ASSERT_TRUE(listSettles());
    // The row is looked up on each try and may be missing for a while during the refresh, hence
    // the null check.
    ASSERT_TRUE(waitUntil([&] { auto *r = row([author](const ModelToDJText &t) { return t.userNo == author; }); return r && r->isShownBlocked(); }, kWaitMs));
    // The report's message waits for the listener.
    ASSERT_TRUE(dialogSays(QStringLiteral("신고하였습니다.")));
    ASSERT_TRUE(tapButton(QStringLiteral("확인")));
    ASSERT_TRUE(dialogGone());

    // Written on the board's button: the stand-in keeps it and the list shows it first.
    ASSERT_TRUE(list()->writeButton()->isVisible());
    QTest::mouseClick(list()->writeButton(), Qt::LeftButton);
    // Tab 0 is asked for by number here, while the edit further down takes whichever tab the sheet
    // opens with.
    PanelTextWrite *write = sheetPage(0);
    ASSERT_NE(write, nullptr);
    write->titleField()->setText(QStringLiteral("데모의 새 글"));
    write->bodyField()->setPlainText(QStringLiteral("처음 보내는 사연"));
    QTest::mouseClick(write->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return row([](const ModelToDJText &t) { return t.title == QStringLiteral("데모의 새 글"); }); }, kWaitMs));
    EXPECT_EQ(sentTo(QStringLiteral("/50/07/Write_ToDJ_Item.asp")).value(0).queryItemValue(QStringLiteral("pid")), QString::number(kProgramme));
    // The closed sheet is gone before the edit's sheet opens.
    ASSERT_TRUE(waitUntil([&] { return window->findChild<ToDJWriteDialog *>() == nullptr; }, kWaitMs));

    // Opened, edited: the page shows the new title and the list follows.
    openRow(row([](const ModelToDJText &t) { return t.title == QStringLiteral("데모의 새 글"); }));
    page = detailShown();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(home->controlType(), TextDetailControlType::my);
    home->runEdit(page);
    // sheetPage takes the first writing sheet it finds in the window, which is why the earlier
    // sheet had to be gone by now.
    PanelTextWrite *edit = sheetPage();
    ASSERT_NE(edit, nullptr);
    // The sheet opens with the text to edit.
    ASSERT_TRUE(waitUntil([&] { return edit->titleField()->text() == QStringLiteral("데모의 새 글"); }, kWaitMs));
    edit->titleField()->setText(QStringLiteral("데모의 고친 글"));
    QTest::mouseClick(edit->sendButton(), Qt::LeftButton);
    // The label holds the title wrapped by isolated(), so a comparison with the bare title would
    // fail.
    ASSERT_TRUE(waitUntil([&] { return page->titleLabel()->text() == toolkit::others_text::isolated(QStringLiteral("데모의 고친 글")); }, kWaitMs));
    // Read while the page is open; the same id must appear in the edit request and later in the
    // delete request.
    const int textID = *page->controller().values().id;
    // Entry 0 is the request that created the text and entry 1 is the edit, which names the text
    // it changes.
    EXPECT_EQ(sentTo(QStringLiteral("/50/07/Write_ToDJ_Item.asp"), 2).value(1).queryItemValue(QStringLiteral("textID")), QString::number(textID));
    window->setFocus();
    toDj->navigatorState()->navigator()->maybePop();
    ASSERT_TRUE(backOnTheList());
    ASSERT_TRUE(waitUntil([&] { return row([](const ModelToDJText &t) { return t.title == QStringLiteral("데모의 고친 글"); }); }, kWaitMs));

    // Deleted after the question: gone from the stand-in and from the list.
    openRow(row([](const ModelToDJText &t) { return t.title == QStringLiteral("데모의 고친 글"); }));
    ASSERT_NE(detailShown(), nullptr);
    home->runDelete();
    ASSERT_TRUE(dialogSays(QStringLiteral("게시글을 삭제하시겠습니까?")));
    ASSERT_TRUE(tapButton(QStringLiteral("확인")));
    ASSERT_TRUE(backOnTheList());
    // The row's absence alone could be a list in the middle of reloading, so the loader must be
    // idle as well.
    ASSERT_TRUE(waitUntil([&] { return !row([](const ModelToDJText &t) { return t.title == QStringLiteral("데모의 고친 글"); }) && !board().loader().isLoading(); }, kWaitMs));
    EXPECT_EQ(sentTo(QStringLiteral("/50/07/Del_ToDJ_Item.asp")).value(0).queryItemValue(QStringLiteral("textID")), QString::number(textID));
}

TEST_F(BoardsEndToEnd, TheLiveNoticesPhotoOpensWithBothShortcuts)
{
    // The photo the stand-in's new notice names.
    QNetworkAccessManager network;
    const QUrl origin = platform::AppConfig::loadFile(configPath).appDataOrigin;
    // Declared after network, so the reply is destroyed before the manager that made it.
    std::unique_ptr<QNetworkReply> asked(network.get(QNetworkRequest(origin.resolved(QUrl(QStringLiteral("/50/01/InfoCache_New.asp?ch=0"))))));
    ASSERT_TRUE(waitUntil([&] { return asked->isFinished(); }, kWaitMs));
    const QJsonObject notice = QJsonDocument::fromJson(asked->readAll()).object();
    const int photo = notice.value(QStringLiteral("photoID")).toInt();
    ASSERT_EQ(notice.value(QStringLiteral("PID")).toInt(), kProgramme);

    auto *fromDj = show<PanelFromDJBoard>([this] { return new PanelFromDJBoard(context, home.get(), programme(), 0); });
    toolkit::Navigator *nested = fromDj->navigatorState()->navigator();
    // The host widget of the current route is what pushNamed gets below, to open the photo within
    // the board's nested navigator; it has to exist first.
    ASSERT_TRUE(waitUntil([&] { return nested->currentRoute() && nested->currentRoute()->host(); }, kWaitMs));
    // The result of the push is not awaited; the wait below looks for the opened page instead.
    toolkit::fireAndForget(RoziziNavigator::pushNamed(nested->currentRoute()->host(), QStringLiteral("/programHomePhoto?boardID=%1").arg(photo)), QStringLiteral("test"));
    ASSERT_TRUE(waitUntil([&] { auto *r = fromDj->findChild<BoardEntryRoute *>(); return r && r->detail(); }, kWaitMs));
    PanelDetailText *page = fromDj->findChild<BoardEntryRoute *>()->detail();
    EXPECT_NE(page->bar()->previousRow(), nullptr);
    EXPECT_NE(page->bar()->nextRow(), nullptr);
    // indexOf counts from 0, so 2 is the third photo: two come before it, and the row for the next
    // one shows that the list goes on after it.
    EXPECT_EQ(fromDj->boardController().photoList()->indexOf(*std::find_if(fromDj->boardController().photoList()->cbegin(),
                                                                           fromDj->boardController().photoList()->cend(),
                                                                           [photo](const ModelProgPhoto &p) { return p.photoID == photo; })),
              2);
}

} // namespace
