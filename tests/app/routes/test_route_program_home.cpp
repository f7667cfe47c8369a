/*
 * Opens programme homes in a UI shell and checks what they show, how they dock and float the
 * bottom panel, how the header folds, and which route a click closes. Homes are pushed on the
 * shell's main navigator, while a board inside a home has a navigator of its own, so the tests
 * compare two stacks of route names. Pushes are started without waiting for their result; the
 * shell must settle before a page is looked up. The fetch is replaced where a test needs a certain
 * answer or a failure, either on the page before it is shown or on the shell before the push.
 */
#include "app/controllers/controller_floating_bottom_panel.h"
#include "app/controllers/controller_route_program_home.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/navigation/rozizi_navigator_state.h"
#include "app/routes/route_program_home.h"
#include "app/widgets/boards/board_entry_route.h"
#include "app/widgets/boards/program_home_board.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/kit/tab_strip.h"
#include "app/widgets/panels/panel_program_home_header.h"
#include "platform/app_config.h"
#include "tests/app/routes/ui_shell.h"
#include "tests/support/reachability.h"
#include "tests/support/test_config.h"
#include "tests/support/test_helpers.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"
#include "tools/standin/standin_programhome.h"
#include "tools/standin/standin_servers.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

using testing_support::UiShell;

namespace {

using testing_support::messageFor;

// Only the PID varies, so a test can tell from it which programme a page ended up with. Tests that
// want the unknown page use a programme parsed from an empty object instead.
ModelProgram homeProgramme(int pid)
{
    ModelProgram p;
    p.ch = 1;
    p.pid = pid;
    p.pName = QStringLiteral("런치 박스 라디오");
    p.music = 1;
    p.useHome = 1;
    return p;
}

// Gives null when no home is open, since value(0) on an empty list returns a default pointer.
// Callers assert on it before use, and look it up again after a pop.
RouteProgramHome *homeOf(const UiShell &shell)
{
    return shell.main->findChildren<RouteProgramHome *>().value(0);
}

TEST(RouteProgramHome, FetchesOnlyWithoutAProgrammeOrWithPidZero)
{
    struct Case
    {
        const char *name;
        std::optional<int> givenPid;
        // The IDs expected to be asked for, in order; an empty list means the fetch must not run
        // at all.
        std::vector<int> fetched;
        int shownPid;
    };
    // The 77 comes from the route's arguments. With PID 0 the page does get a programme, but
    // treats it like none: it asks for 77 and shows 77, not 0.
    const Case cases[] = {
        {"given a programme", 2005, {}, 2005},
        {"given none", std::nullopt, {77}, 77},
        {"given PID 0", 0, {77}, 77},
    };
    for (const Case &c : cases) {
        UiShell shell;
        std::vector<int> fetched;
        RouteProgramHome *home = nullptr;
        const std::optional<int> given = c.givenPid;
        toolkit::fireAndForget(RoziziNavigator::push(shell.tabPage(), new toolkit::PageRoute(
                                                                          [&] {
                                                                              std::optional<ModelProgram> program;
                                                                              if (given)
                                                                                  program = homeProgramme(*given);
                                                                              home = new RouteProgramHome(shell.manager.appContext(), program);
                                                                              // Set before the page is returned to its route, so
                                                                              // it is in place when the page loads.
                                                                              home->setFetch([&fetched](int id) -> QCoro::Task<ModelProgram> {
                                                                                  fetched.push_back(id);
                                                                                  co_return homeProgramme(id);
                                                                              });
                                                                              return home;
                                                                          },
                                                                          toolkit::RouteSettings{QStringLiteral("/home"), messageFor(77)})),
                               QStringLiteral("test"));
        shell.settle();
        ASSERT_NE(home, nullptr) << c.name;
        EXPECT_EQ(fetched, c.fetched) << c.name;
        EXPECT_EQ(home->shown(), RouteProgramHome::Shown::home) << c.name;
        EXPECT_EQ(home->modelProgram().pid, c.shownPid) << c.name;
        // The screen name follows the programme's name, whether the programme was given or
        // fetched.
        EXPECT_EQ(home->screenCode().screenName(), QStringLiteral("런치 박스 라디오")) << c.name;
    }
}

TEST(RouteProgramHome, AFailedFetchOffersRetryAndBackAnUnknownProgrammeOnlyBack)
{
    UiShell shell;
    int calls = 0;
    bool failing = true;
    // Reads failing through a reference, so the same fetch throws at first and answers once the
    // test clears the flag. It is set before the push, so the page's first load already uses it.
    shell.programFetch = [&](int id) -> QCoro::Task<ModelProgram> {
        ++calls;
        if (failing)
            throw std::runtime_error("no reply");
        // An empty programme is an answer, not an error, and this is what separates the unknown
        // page from the failed one.
        co_return id == 9999 ? ModelProgram::fromJson(QJsonObject()) : homeProgramme(id);
    };
    toolkit::fireAndForget(shell.manager.pushNamed(QStringLiteral("/home?programID=2005")), QStringLiteral("test"));
    shell.settle();
    RouteProgramHome *home = homeOf(shell);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->shown(), RouteProgramHome::Shown::fetchFailed);
    ASSERT_NE(home->findChild<QToolButton *>(QStringLiteral("appBarBack")), nullptr);
    auto *retry = home->findChild<QPushButton *>(QStringLiteral("asyncRetry"));
    ASSERT_NE(retry, nullptr);
    ASSERT_TRUE(retry->isVisible());
    EXPECT_EQ(home->findChild<QLabel *>(QStringLiteral("asyncErrorText"))->text(),
              QStringLiteral("불러오지 못했습니다.\n잠시 후 다시 시도해 주십시오."));
    failing = false;
    QTest::mouseClick(retry, Qt::LeftButton);
    shell.settle();
    // One call from opening the page and one from the retry; a page that asked again by itself
    // would give more.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(home->shown(), RouteProgramHome::Shown::home);
    ASSERT_NE(home->header(), nullptr);

    // Back: the home goes.
    QTest::mouseClick(home->header()->backButton(), Qt::LeftButton);
    shell.settle();
    EXPECT_EQ(UiShell::routeNames(shell.main->navigator()), QStringList{"/"});

    toolkit::fireAndForget(shell.manager.pushNamed(QStringLiteral("/home?programID=9999")), QStringLiteral("test"));
    shell.settle();
    // The earlier pointer belonged to the page that was just closed, so the new home has to be
    // looked up afresh.
    home = homeOf(shell);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->shown(), RouteProgramHome::Shown::unknown);
    EXPECT_EQ(home->findChild<QLabel *>(QStringLiteral("programHomeMissingText"))->text(), RouteProgramHome::kNoProgramHomeMessage);
    // The retry button must not exist here at all; a hidden one would still be found and fail the
    // check.
    EXPECT_EQ(home->findChild<QPushButton *>(QStringLiteral("asyncRetry")), nullptr);
    QTest::mouseClick(home->findChild<QToolButton *>(QStringLiteral("appBarBack")), Qt::LeftButton);
    shell.settle();
    EXPECT_EQ(UiShell::routeNames(shell.main->navigator()), QStringList{"/"});
}

// The page docks the panel in both rounds. What differs is the pop: the function given to
// setFloatsHere decides whether the panel floats again or is left as it is.
TEST(RouteProgramHome, ItsPopFloatsThePanelOnlyWhereItFloats)
{
    for (const bool floatsHere : {true, false}) {
        UiShell shell;
        FloatingBottomPanelController panel;
        toolkit::AppContext context = shell.manager.appContext();
        // The panel is the test's own, so its state can be read directly. It must be in the
        // context before the builder below creates the page from it.
        context.provide<FloatingBottomPanelController>(&panel).provide<SignInService>(&shell.signIn);
        toolkit::fireAndForget(RoziziNavigator::push(shell.tabPage(), new toolkit::PageRoute([&] {
                                                         auto *home = new RouteProgramHome(context, homeProgramme(2005));
                                                         home->setFloatsHere([floatsHere] { return floatsHere; });
                                                         return home;
                                                     })),
                               QStringLiteral("test"));
        shell.settle(500);
        EXPECT_TRUE(panel.isDocked());
        // Goes through the shell's pop rather than a button of the page.
        EXPECT_TRUE(shell.manager.pop());
        shell.settle(500);
        EXPECT_EQ(panel.isFloating(), floatsHere) << floatsHere;
    }
}

TEST(RouteProgramHome, ItsErrorAndUnknownPagesDockThePanel)
{
    for (const int programID : {2005, 9999}) { // the fetch fails; no such programme
        UiShell shell;
        FloatingBottomPanelController panel;
        toolkit::AppContext context = shell.manager.appContext();
        context.provide<FloatingBottomPanelController>(&panel).provide<SignInService>(&shell.signIn);
        toolkit::RouteSettings settings;
        settings.name = QStringLiteral("/home");
        // The page gets no programme of its own, so the ID it fetches comes from these arguments.
        settings.arguments = messageFor(programID);
        toolkit::fireAndForget(RoziziNavigator::push(shell.tabPage(), new toolkit::PageRoute(
                                                                          [&] {
                                                                              auto *home = new RouteProgramHome(context);
                                                                              // One function serves both rounds: 2005 throws and
                                                                              // ends as fetchFailed, 9999 answers with an empty
                                                                              // programme and ends as unknown.
                                                                              home->setFetch([](int id) -> QCoro::Task<ModelProgram> {
                                                                                  if (id == 2005)
                                                                                      throw std::runtime_error("no reply");
                                                                                  co_return ModelProgram::fromJson(QJsonObject());
                                                                              });
                                                                              return home;
                                                                          },
                                                                          settings)),
                               QStringLiteral("test"));
        shell.settle(500);
        RouteProgramHome *home = homeOf(shell);
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(home->shown(), programID == 2005 ? RouteProgramHome::Shown::fetchFailed : RouteProgramHome::Shown::unknown);
        // Docking must not depend on a home being there to show; these two pages have none.
        EXPECT_TRUE(panel.isDocked()) << programID;
    }
}

// Starts its tests with two stacks in a known state: the main navigator holds "/" and "/home", and
// the first board holds "/" and "/programHomePhoto", with the text controls shown in the header.
class HomeWithBoardPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        toolkit::fireAndForget(shell.manager.pushNamed(QStringLiteral("/home?programID=3")), QStringLiteral("test"));
        shell.settle();
        home = homeOf(shell);
        // A failed assertion in SetUp keeps the test body from running, so the tests may use home
        // without checking it again.
        ASSERT_NE(home, nullptr);
        openPhoto();
    }
    void openPhoto()
    {
        ProgramHomeBoard *board = home->board(0);
        // The push starts from a label inside the board's current page. The navigator is found
        // from that widget, so the photo lands on the board's own stack and not on the main one.
        toolkit::fireAndForget(RoziziNavigator::pushNamed(board->navigatorState()->navigator()->currentRoute()->host()->findChild<QLabel *>(),
                                                          QStringLiteral("/programHomePhoto?boardID=8")),
                               QStringLiteral("test"));
        shell.settle();
        // Shows the controls by hand, without callbacks, so that a test can see them being
        // cleared.
        home->controller()->showContols(TextDetailControlType::normal, {}, {}, {});
        ASSERT_EQ(boardRoutes(), (QStringList{"/", "/programHomePhoto"}));
    }
    // Reads the first board whichever tab is selected, so a test can check it after moving to
    // another tab.
    QStringList boardRoutes() const { return UiShell::routeNames(home->board(0)->navigatorState()->navigator()); }
    void tapTab(int index)
    {
        TabStrip *tabs = home->tabs();
        // The middle of the tab, taking the tabs as equally wide. With 4 tabs over 400 pixels,
        // index 2 gives 5 * 400 / 8 = 250, the centre of 200 to 300. Multiplying before dividing
        // keeps the rounding below one pixel; an index of count or more would land outside the
        // strip.
        const int x = (2 * index + 1) * tabs->width() / (2 * tabs->count());
        QTest::mouseClick(tabs, Qt::LeftButton, {}, QPoint(x, tabs->height() / 2));
        shell.settle();
    }

    UiShell shell;
    RouteProgramHome *home = nullptr;
};

TEST_F(HomeWithBoardPage, ReTappingTheTabReturnsTheBoardToItsList)
{
    // Tab 0 is already the selected one, so this is a second tap and not a change of tab.
    tapTab(0);
    EXPECT_EQ(boardRoutes(), QStringList{"/"});
    // The tap must pop the board's stack alone; the home itself stays on the main one.
    EXPECT_EQ(UiShell::routeNames(shell.main->navigator()), (QStringList{"/", "/home"}));
}

TEST_F(HomeWithBoardPage, AnotherTabReturnsTheBoardToItsListAndClearsTheHeaderControls)
{
    // Makes sure the controls are there beforehand, or their absence after the tap would prove
    // nothing.
    ASSERT_TRUE(home->controller()->controlsVisible());
    tapTab(2);
    EXPECT_EQ(boardRoutes(), QStringList{"/"});
    EXPECT_FALSE(home->controller()->controlsVisible());
    EXPECT_EQ(home->controller()->tabIndex(), 2);
}

TEST_F(HomeWithBoardPage, TheMouseInTheTabsCollapsesTheHeaderAndOnTheCollapsedTitleExpandsIt)
{
    QWindow *window = shell.manager.windowHandle();
    ASSERT_NE(window, nullptr);
    // The move is sent to the window, so the widget's centre is first mapped to the shell's
    // coordinates. The wait afterwards gives the header time to fold or unfold.
    const auto moveTo = [&](QWidget *widget) {
        QTest::mouseMove(window, widget->mapTo(&shell.manager, widget->rect().center()));
        shell.settle(300);
    };
    moveTo(home->body());
    EXPECT_FALSE(home->controller()->expandedLook());
    // The title has to be on show before the pointer can be sent to its centre.
    ASSERT_TRUE(home->header()->collapsedTitle()->isVisible());
    moveTo(home->header()->collapsedTitle());
    EXPECT_TRUE(home->controller()->expandedLook());
    // Checks the offset as well as the look: the header must be fully open, not just drawn in its
    // expanded style.
    EXPECT_EQ(home->controller()->offset(), 0);
}

// A dialog over the home closed with a click on its button, the pointer resting over the
// body afterwards: the header stays expanded; the pointer moving on over the body folds it.
TEST(RouteProgramHome, ClosingADialogOverTheBodyLeavesTheHeaderExpanded)
{
    UiShell shell;
    toolkit::fireAndForget(shell.manager.pushNamed(QStringLiteral("/home?programID=3")), QStringLiteral("test"));
    shell.settle(1000);
    RouteProgramHome *home = homeOf(shell);
    ASSERT_NE(home, nullptr);
    QWindow *window = shell.manager.windowHandle();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(home->controller()->expandedLook());
    // Taken before the first dialog, so both rounds are measured against the untouched header and
    // a slow drift would show too.
    const double expanded = home->controller()->headerHeight();
    // The second round opens a dialog after one has already been closed, which would bring out
    // state left over from the first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        toolkit::fireAndForget(showOnebuttonDialog(home, QStringLiteral("구독 설정했습니다.")), QStringLiteral("test"));
        shell.settle();
        auto *dialog = shell.manager.findChild<OnebuttonDialog *>();
        ASSERT_NE(dialog, nullptr);
        const QPoint at = dialog->button()->mapTo(&shell.manager, dialog->button()->rect().center());
        // The test rests on this: if the button were not above the body, the pointer would not be
        // left over the body when the dialog goes.
        ASSERT_TRUE(home->body()->rect().contains(home->body()->mapFrom(&shell.manager, at))) << "the button lies over the body";
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        shell.settle(600);
        // The dialog must be deleted and not just hidden, since a hidden one would still be found.
        ASSERT_EQ(shell.manager.findChild<OnebuttonDialog *>(), nullptr);
        EXPECT_TRUE(home->controller()->expandedLook());
        EXPECT_EQ(home->controller()->headerHeight(), expanded);
    }
    // The counter-check: without it the rounds above would also pass if the header had stopped
    // reacting to the pointer.
    QTest::mouseMove(window, home->body()->mapTo(&shell.manager, home->body()->rect().center() + QPoint(0, 10)));
    shell.settle(300);
    EXPECT_FALSE(home->controller()->expandedLook());
}

// Under the window's title bar the home's page is 738 of the window's 768: the header is
// sized from the page it stands in.
TEST(RouteProgramHome, TheHeaderIsSizedFromThePageUnderTheTitleBar)
{
    // The second argument is the height of the title bar: 768 - 30 leaves the 738 that the page is
    // expected to have.
    UiShell shell(QSize(432, 768), 30);
    toolkit::fireAndForget(shell.manager.pushNamed(QStringLiteral("/home?programID=3")), QStringLiteral("test"));
    shell.settle(1000);
    RouteProgramHome *home = homeOf(shell);
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(home->size(), QSize(432, 738));
    EXPECT_EQ(home->controller()->screenSize(), QSize(432, 738));
    ASSERT_TRUE(home->controller()->expandedLook());
    // 738 * 0.7 / 1.5 is 344.4, cut to 344. Taken from the window's 768 it would be 358, so the
    // check tells the two heights apart.
    EXPECT_EQ(home->header()->height(), int(738 * 0.7 / 1.5));
}

// Counts Qt's warnings of a font asked for at no size while it lives (Qt prints them itself,
// outside the application's log) and passes every other message on.
class NoSizeFontWatch
{
public:
    // Qt takes a plain function as its handler, so the state is static rather than held in the
    // object. Only one watch may live at a time: a second would save record as the previous
    // handler, and record would then call itself.
    NoSizeFontWatch()
    {
        // The count outlives a watch, so it is set back to 0 before the handler goes in.
        count() = 0;
        previous() = qInstallMessageHandler(&NoSizeFontWatch::record);
    }
    // Puts back the handler that was in force before, so later tests get their messages as usual.
    ~NoSizeFontWatch() { qInstallMessageHandler(previous()); }
    // No copies, because the destructor of a copy would take the handler out while the first watch
    // is still in use.
    NoSizeFontWatch(const NoSizeFontWatch &) = delete;
    NoSizeFontWatch &operator=(const NoSizeFontWatch &) = delete;

    // Returns a reference to a static local, so the constructor can reset it and record can raise
    // it through the same call.
    static int &count()
    {
        static int warnings = 0;
        return warnings;
    }

private:
    // Holds what qInstallMessageHandler returned. It is null until the first watch has stored it,
    // which is why record tests it before calling.
    static QtMessageHandler &previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // Covers fonts set by pixel size and by point size. A matching message is counted and not
        // printed; the others go on to the earlier handler.
        if (message.contains(QLatin1String("Pixel size <= 0")) || message.contains(QLatin1String("Point size <= 0")))
            ++count();
        else if (previous())
            previous()(type, context, message);
    }
};

// The home's header is 0 wide until its first layout, and narrower than its button row in a
// small window: its row is scaled down, never to a font of no size.
TEST(RouteProgramHome, TheHeaderAsksForNoFontOfNoSizeAtAnyWidth)
{
    // Declared before the shell, so it already listens while the window is built and laid out for
    // the first time.
    const NoSizeFontWatch watch;
    UiShell shell(QSize(432, 768), 30);
    toolkit::fireAndForget(shell.manager.pushNamed(QStringLiteral("/home?programID=3")), QStringLiteral("test"));
    shell.settle(1000);
    RouteProgramHome *home = homeOf(shell);
    ASSERT_NE(home, nullptr);
    // This covers the header's first layout, before any width is forced on it.
    EXPECT_EQ(NoSizeFontWatch::count(), 0);
    PanelProgramHomeHeader *header = home->header();
    // Goes from no width at all, through widths too small for the buttons, to the full window
    // width of 432.
    for (const int width : {0, 1, 40, 61, 120, 432}) {
        SCOPED_TRACE(width);
        header->resize(width, header->height());
        // Called directly, so the row is laid out for this width without relying on the resize to
        // do it.
        header->relayout();
        shell.settle(50);
        // The count is not reset between widths, so after one failure the later ones fail as well;
        // the first width reported is the one to look at.
        EXPECT_EQ(NoSizeFontWatch::count(), 0);
    }
}

// The same button is clicked twice and acts on a different stack each time: first the photo leaves
// the board, then the home leaves the main navigator.
TEST_F(HomeWithBoardPage, BackClosesTheBoardPageFirstThenTheHome)
{
    QTest::mouseClick(home->header()->backButton(), Qt::LeftButton);
    shell.settle();
    EXPECT_EQ(boardRoutes(), QStringList{"/"});
    // Must hold before going on, as the second click needs a home that is still open.
    ASSERT_EQ(UiShell::routeNames(shell.main->navigator()), (QStringList{"/", "/home"}));
    QTest::mouseClick(home->header()->backButton(), Qt::LeftButton);
    shell.settle();
    EXPECT_EQ(UiShell::routeNames(shell.main->navigator()), QStringList{"/"});
}

// A text opened on a collapsed home: its controls in the header take the listener's clicks,
// also when the header is told of a change while the text is open.
TEST_F(HomeWithBoardPage, ATextsControlsOnTheCollapsedHeaderTakeClicks)
{
    // The header is folded before the controls are set, so they first appear in its collapsed
    // form.
    home->controller()->collapseAppBar();
    shell.settle(500);
    ASSERT_FALSE(home->controller()->expandedLook());
    QStringList ran;
    // Makes a callback that adds its label to ran. The list is captured by reference and the
    // label's pointer by value, so the callback can be run after record has returned.
    const auto record = [&ran](const char *what) { return [&ran, what] { ran.append(QString::fromLatin1(what)); }; };
    // Returns text instead of a bool, so a failed comparison prints the reason; "missing" means
    // the header has no button of that name.
    const auto clickInHeader = [&](const char *name) {
        auto *button = home->header()->findChild<QPushButton *>(QString::fromLatin1(name));
        return button ? reachability::click(button) : QStringLiteral("missing");
    };
    // The second round unfolds and folds the header again while the controls are set, so they must
    // survive that with their callbacks intact.
    for (const bool toldAgain : {false, true}) {
        ran.clear();
        // The normal type is given a report callback alone; delete and edit are left empty.
        home->controller()->showContols(TextDetailControlType::normal, {}, {}, record("report"));
        // The comma keeps both calls under the one if. The header ends collapsed as before, but
        // has been told of two changes.
        if (toldAgain)
            home->controller()->expandAppBar(), home->controller()->collapseAppBar();
        shell.settle(500);
        EXPECT_EQ(clickInHeader("homeReport"), QStringLiteral("ok")) << toldAgain;

        // Replaces the controls without hiding the former ones first: now delete and edit carry
        // callbacks and report is empty.
        home->controller()->showContols(TextDetailControlType::my, record("delete"),
                                        [&ran](QWidget *) { ran.append(QStringLiteral("edit")); }, {});
        if (toldAgain)
            home->controller()->expandAppBar(), home->controller()->collapseAppBar();
        shell.settle(500);
        EXPECT_EQ(clickInHeader("homeEdit"), QStringLiteral("ok")) << toldAgain;
        EXPECT_EQ(clickInHeader("homeDelete"), QStringLiteral("ok")) << toldAgain;
        // The order is that of the clicks, not of the arguments. It shows that each button ran its
        // own callback, and ran it once.
        EXPECT_EQ(ran, (QStringList{"report", "edit", "delete"})) << toldAgain;
    }
}

// The live panel's notice link, pushed as the panel pushes it, against the stand-in's
// programmes: its photo opens inside the "From DJ" tab; with the stand-in's option the
// notice names an unknown programme, whose page says it has no home.
TEST(RouteProgramHome, TheNoticeLinkOpensItsPhotoOrSaysTheProgrammeHasNoHome)
{
    for (const bool unknown : {false, true}) {
        // Declared ahead of the shell in the loop, so the shell goes first and its fetch, which
        // holds a reference to the servers, never outlives them.
        StandinServers standin{QStringLiteral(QT_TESTCASE_SOURCEDIR "/../tools/standin/data"), QStringLiteral(DOD_STANDIN_MEDIA_DIR)};
        standin.setUnknownNoticeProgramme(unknown);
        ASSERT_TRUE(standin.start({}, nullptr));
        fakes::RecordedRequest ask;
        ask.method = "GET";
        ask.path = QStringLiteral("/50/01/InfoCache_New.asp");
        ask.rawQuery = "ch=1";
        // The request is made by hand and goes straight to answer, so the parsed query is filled
        // in here next to the raw one.
        ask.query = {{QStringLiteral("ch"), QStringLiteral("1")}};
        const QJsonObject notice = QJsonDocument::fromJson(standin.answer(QStringLiteral("appData"), ask).body).object();
        const int pid = notice.value(QStringLiteral("PID")).toInt();
        const int photo = notice.value(QStringLiteral("photoID")).toInt();
        // Checks that the option took effect: the notice names the unknown programme in that round
        // and in no other.
        EXPECT_EQ(pid == standin_programhome::kUnknownProgramme, unknown);

        UiShell shell;
        // The stand-in's answer for the programme, as the app-data server gives it.
        shell.programFetch = [&standin](int id) -> QCoro::Task<ModelProgram> {
            fakes::RecordedRequest item;
            item.method = QStringLiteral("GET");
            item.path = QStringLiteral("/50/01/GetInfo_Program_Item.asp");
            item.query = {{QStringLiteral("progID"), QString::number(id)}};
            // An unknown programme comes through here as an ordinary answer, so the page ends as
            // unknown and not as fetchFailed.
            co_return ModelProgram::fromJson(QJsonDocument::fromJson(standin.answer(QStringLiteral("appData"), item).body).object());
        };
        // The quotes around the redirect are part of the link. The PID fills the first place and
        // the photo ID the second, as the board entry to open.
        toolkit::fireAndForget(shell.manager.pushNamed(QStringLiteral("/home?programID=%1&boardID=%2&redirect=\"/programHomePhoto\"").arg(pid).arg(photo)), QStringLiteral("test"));
        RouteProgramHome *home = nullptr;
        shell.settle();
        // Polls until the page exists, has left the nothing state and has content. The home is
        // looked up anew on every pass, since the first passes may come before the page is there.
        ASSERT_TRUE(testing_support::waitUntil([&] {
            shell.settle(0);
            home = homeOf(shell);
            return home && home->shown() != RouteProgramHome::Shown::nothing && home->content();
        }));
        // Once the content is there, the redirect still has to open the photo on the board, which
        // this wait allows for.
        shell.settle();
        if (unknown) {
            EXPECT_EQ(home->shown(), RouteProgramHome::Shown::unknown);
            ASSERT_NE(home->findChild<QToolButton *>(QStringLiteral("appBarBack")), nullptr);
            // The unknown page has no board, so the checks below apply to the other round alone.
            continue;
        }
        ASSERT_EQ(home->shown(), RouteProgramHome::Shown::home);
        EXPECT_EQ(home->modelProgram().pid, pid);
        ProgramHomeBoard *board = home->board(0);
        ASSERT_NE(board, nullptr);
        // The photo belongs on the board's navigator, above its list, so that going back leads to
        // the list and not out of the home.
        EXPECT_EQ(UiShell::routeNames(board->navigatorState()->navigator()), (QStringList{"/", "/programHomePhoto"}));
        // The entry must carry the photo ID from the notice, which shows that boardID travelled
        // through the redirect.
        EXPECT_EQ(board->findChild<BoardEntryRoute *>()->boardID(), photo);
    }
}

} // namespace
