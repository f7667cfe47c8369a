/*
 * Opens the all-menu on the main navigator, clicks its rows and checks the rows, pages, tabs and
 * window size that follow. A test picks where the sign-in state comes from: the fake sign-in
 * handed to open(), or AuthManager when open() gets null. The fake controllers record tab changes
 * instead of showing them. Login and member-data pages go on the root navigator, the menu and the
 * help desk on the main one, so going back means popping the right one. After a click or a pop the
 * shell must settle before a result is read.
 */
#include "app/apis/api_base.h"
#include "app/desktop/desktop_window_size.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_goto.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/manager_station.h"
#include "app/navigation/rozizi_navigator_state.h"
#include "app/routes/route_all_menu.h"
#include "app/routes/route_cs_center.h"
#include "app/widgets/dialogs/dialog_twobutton.h"
#include "platform/platform_services.h"
#include "testkit/fake_http_server.h"
#include "tests/app/routes/fake_route_controllers.h"
#include "tests/app/routes/ui_shell.h"
#include "tests/support/double_click.h"
#include "tests/support/fake_sign_in.h"
#include "tests/support/fake_window_manager.h"
#include "tests/support/fresh_process_state.h"
#include "tests/support/test_config.h"
#include "tests/support/test_helpers.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::UiShell;

namespace {

using testing_support::FakeMainController;
using testing_support::FakeOnairController;

// The all-menu on the main screen's navigator, against a fake server on 127.0.0.1.
class AllMenu : public ::testing::Test
{
protected:
    // The server has to listen before its origin goes into the configuration. If listen() fails,
    // the test body is skipped but TearDown still runs; config is then empty, and resetting it
    // does nothing.
    void SetUp() override
    {
        platform::installPreferences(&prefs);
        AuthManager::initializeDevice();
        platform::installWindowManager(&window);
        ASSERT_TRUE(server.listen());
        config.emplace(testing_support::ScopedConfig::allAt(server.origin()));
        GotoManager &links = shell.manager.providers().gotoManager();
        links.setRouteMainController(&main);
        links.setRouteOnairController(&onair);
    }
    // The screens are closed first, while the configuration, window manager and preferences they
    // were opened with are still in place. The installed pointers are cleared here because the
    // objects behind them are members of the fixture and go right after.
    void TearDown() override
    {
        shell.manager.returnToFirstNavigator();
        shell.settle();
        config.reset();
        platform::installWindowManager(nullptr);
        platform::installPreferences(nullptr);
    }

    // Returns the menu, or null when the page on top is not one. With null members nothing is
    // added to the context, and the menu uses the sign-in service of the shell. The lambda holds
    // the context by value, so it stays valid however late the route builds its page.
    RouteAllMenu *open(SignInService *members)
    {
        toolkit::AppContext context = shell.manager.appContext();
        if (members)
            context.provide<SignInService>(members);
        toolkit::fireAndForget(shell.main->navigator()->push(new toolkit::PageRoute([context] { return new RouteAllMenu(context); })), QStringLiteral("test"));
        shell.settle();
        auto *route = qobject_cast<toolkit::PageRoute *>(shell.main->navigator()->currentRoute());
        return route ? qobject_cast<RouteAllMenu *>(route->page()) : nullptr;
    }
    void tap(QWidget *widget)
    {
        // A failed ASSERT leaves only tap(), not the test that called it: a missing row is
        // reported, and the test goes on.
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        shell.settle();
    }

    // Members are destroyed in reverse order. The shell comes last here so that its screens go
    // first, while the sign-in, controllers and server they use still exist; dir comes before
    // prefs because the path of prefs is made from it.
    testing_support::FreshProcessState processState;
    QTemporaryDir dir;
    platform::Preferences prefs{dir.filePath(QStringLiteral("preferences.json"))};
    fakes::FakeHttpServer server;
    fakes::FakeWindowManager window;
    std::optional<testing_support::ScopedConfig> config;
    testing_support::FakeSignIn signIn;
    FakeMainController main;
    FakeOnairController onair;
    UiShell shell;
};

// Compared with their order. Signing in adds "내 정보" in second place and turns the last row from
// "로그인" into "로그아웃", so seven rows become eight.
const QStringList kSignedOut{"간편모드", "내 저장소", "차단 목록", "환경설정", "이용팁", "고객센터", "로그인"};
const QStringList kSignedIn{"간편모드", "내 정보", "내 저장소", "차단 목록", "환경설정", "이용팁", "고객센터", "로그아웃"};

TEST_F(AllMenu, TheRowsFollowTheSignInStateAndTheStationRowTheStation)
{
    signIn.signedIn = false;
    RouteAllMenu *menu = open(&signIn);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->rowTitles(), kSignedOut);
    StationManager &stations = shell.manager.providers().stationManager();
    // The label shows the region name up to its first space: "서울 경기" would read "서울".
    EXPECT_EQ(menu->regionLabel()->text(), stations.currentStationInfo().regionName.section(QLatin1Char(' '), 0, 0));

    // A login page closed without a member, or with a refused one, changes nothing; one
    // closed with "SUC" swaps the rows.
    const struct
    {
        QVariant record;
        const QStringList &rows;
    } cases[] = {{QVariant(), kSignedOut}, {QVariantMap{{"Result", "ERR"}}, kSignedOut}, {QVariantMap{{"Result", "SUC"}}, kSignedIn}};
    int pages = 0;
    // The order of the cases matters: "SUC" comes last because it takes away the "로그인" row that
    // each round taps.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.record.toMap().value("Result").toString().toStdString());
        tap(menu->row(QStringLiteral("로그인")));
        ASSERT_EQ(signIn.loginPages, ++pages);
        // The record is handed back as the result of the login page, as if the page had closed
        // itself with it.
        shell.root->pop(c.record);
        shell.settle();
        EXPECT_EQ(menu->rowTitles(), c.rows);
    }
}

// Signed in through the help desk's "1:1 문의": back on the menu, "로그인" has given way to
// "내 정보" and "로그아웃".
TEST_F(AllMenu, TheRowsFollowASignInMadeOnAScreenOpenedFromTheMenu)
{
    signIn.signedIn = false;
    RouteAllMenu *menu = open(&signIn);
    ASSERT_NE(menu, nullptr);
    tap(menu->row(QStringLiteral("고객센터")));
    auto *route = qobject_cast<toolkit::PageRoute *>(shell.main->navigator()->currentRoute());
    auto *centre = route ? qobject_cast<RouteCSCenter *>(route->page()) : nullptr;
    ASSERT_NE(centre, nullptr);
    tap(centre->questionsRow());
    auto *question = shell.shownModal<TwobuttonDialog>();
    ASSERT_NE(question, nullptr);
    question->firstButton()->click(); // "확인"
    shell.settle(1000);
    ASSERT_EQ(signIn.loginPages, 1);
    shell.root->pop(QVariantMap{{"Result", "SUC"}});
    shell.settle();
    ASSERT_TRUE(signIn.signedIn);
    // Back from the questions and the centre.
    const auto topPage = [this] {
        auto *shown = qobject_cast<toolkit::PageRoute *>(shell.main->navigator()->currentRoute());
        return shown ? shown->page() : nullptr;
    };
    // Pops until the menu is on top, whatever number of pages the sign-in left above it. The limit
    // of three makes a menu that never comes back fail at the check below instead of looping for
    // ever.
    for (int back = 0; back < 3 && topPage() != menu; ++back) {
        shell.main->navigator()->pop();
        shell.settle();
    }
    ASSERT_EQ(topPage(), menu);
    EXPECT_EQ(menu->rowTitles(), kSignedIn);
}

TEST_F(AllMenu, LogoutSignsOutAtOnceAndTheRowsFollow)
{
    // The signed-in state comes from this preference, so it is written before
    // AuthManager::initialize() runs.
    prefs.setBool(QStringLiteral("signOut"), false);
    testing_support::runTask(AuthManager::initialize());
    RouteAllMenu *menu = open(nullptr); // the root's, over the account's sign-in state
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->rowTitles(), kSignedIn);
    tap(menu->row(QStringLiteral("로그아웃")));
    shell.settle();
    EXPECT_TRUE(AuthManager::isSignOut());
    EXPECT_EQ(menu->rowTitles(), kSignedOut);
    EXPECT_EQ(shell.modalContent(), nullptr); // no question asked
}

TEST_F(AllMenu, SimpleModeShowsTheChannelOnTheOnAirTabInAWindowByTheScreensHeight)
{
    // The height that counts is the screen's height divided by its scale, and the larger window
    // needs 800. 1600 at 2.0 is 800 and gives 300 x 450; 1600 at 2.5 is 640 and gives 200 x 300,
    // as 799 at 1.0 does.
    const struct
    {
        int height;
        double scale;
        QSize size;
    } cases[] = {{800, 1.0, {300, 450}}, {799, 1.0, {200, 300}}, {1600, 2.0, {300, 450}}, {1600, 2.5, {200, 300}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.height);
        window.screen = platform::ScreenInfo{QRect(0, 0, 1280, c.height), c.scale};
        // The fakes live through all the rounds, so what the last round recorded must go before
        // the lists are compared.
        main.switches.clear();
        onair.moves.clear();
        RouteAllMenu *menu = open(&signIn);
        tap(menu->row(QStringLiteral("간편모드")));
        // The fake starts with page 2 selected and still records the call, so this checks that the
        // switch was asked for, not that the page changed.
        EXPECT_EQ(main.switches, QList<int>{2});
        EXPECT_EQ(onair.moves, QList<int>{shell.manager.providers().stationManager().currentChannelIndex()});
        EXPECT_TRUE(AppManager::isSimpleMode);
        EXPECT_EQ(DesktopWindowSize::kDesktopWindowSize(), c.size);
        shell.main->navigator()->pop();
        shell.settle();
    }
}

// A double click on "내 정보" opens the member-data page once, and the second click never acts
// on that page while it slides in, though a button of it lies where the row was.
TEST_F(AllMenu, ADoubleClickOnMemberDataOpensOnePageAndNothingOnIt)
{
    prefs.setBool(QStringLiteral("signOut"), false);
    testing_support::runTask(AuthManager::initialize());
    int pageTaps = 0;
    // Puts a plain page in place of the member-data page, its one button large enough to catch a
    // second click wherever it falls.
    AuthManager::setModifyPageFactory([&pageTaps] {
        auto page = std::make_unique<QWidget>();
        auto *button = new QPushButton(QStringLiteral("저장"), page.get());
        button->setGeometry(0, 0, 2000, 2000); // wherever the second click lands
        QObject::connect(button, &QPushButton::clicked, [&pageTaps] { ++pageTaps; });
        return page;
    });
    for (const int gap : testing_support::kDoubleClickGapsMs) {
        SCOPED_TRACE(gap);
        pageTaps = 0;
        RouteAllMenu *menu = open(nullptr);
        ASSERT_NE(menu, nullptr);
        // The page opens on the root navigator, so its routes are counted there; two pages from
        // one double click would give before + 2.
        const qsizetype before = shell.root->routes().size();
        QWidget *row = menu->row(QStringLiteral("내 정보"));
        ASSERT_NE(row, nullptr);
        // The wait between the clicks runs the shell, so the page can already be sliding in when
        // the second click comes.
        testing_support::doubleClick(row, gap, [this](int ms) { shell.settle(ms); });
        shell.settle(1000);
        EXPECT_EQ(shell.root->routes().size(), before + 1);
        EXPECT_EQ(pageTaps, 0);
        // Takes the member-data page off the root navigator and the menu off the main one, so that
        // the next gap starts from the same screens.
        shell.root->pop();
        shell.main->navigator()->pop();
        shell.settle(1000);
    }
    // The factory refers to the local pageTaps, so it must not outlive this test.
    AuthManager::setModifyPageFactory({});
}

} // namespace
