/*
 * Runs the main screen on the test services, with the server, the window manager and the sign-in
 * faked, and checks its tabs, panels, intro, guide, back action, resume advertisements and window
 * states. A test makes a MainScreen, asserts that its programme data has settled, and then shows
 * it, which builds the screen inside a root navigator. Input goes mostly through mouse and key
 * events, and results are read from widgets, controllers and the requests the server recorded.
 * Virtual time moves when a test settles the services, so a value read before a settle is the one
 * from before the animation or timer that the settle runs.
 */
#include "app/controllers/controller_control_slide_chat.h"
#include "app/controllers/controller_control_slide_player.h"
#include "app/controllers/controller_floating_bottom_panel.h"
#include "app/controllers/controller_route_main.h"
#include "app/controllers/tab_controller.h"
#include "app/desktop/desktop_window_size.h"
#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_goto.h"
#include "app/managers/manager_healty_check_service.h"
#include "app/managers/manager_navigator.h"
#include "app/managers/manager_onair_program_provider.h"
#include "app/managers/manager_player_provider.h"
#include "app/managers/manager_program_info_data.h"
#include "app/managers/manager_station.h"
#include "app/managers/sign_in_service.h"
#include "app/managers/station_info.h"
#include "app/navigation/rozizi_navigator_state.h"
#include "app/routes/route_ad.h"
#include "app/routes/route_all_menu.h"
#include "app/routes/route_event.h"
#include "app/routes/route_main.h"
#include "app/routes/route_my.h"
#include "app/routes/route_onair.h"
#include "app/routes/route_program_home.h"
#include "app/routes/route_program_list.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/control_onair_appbar.h"
#include "app/widgets/controls/control_sliding_up_panel.h"
#include "app/widgets/dialogs/dialog_twobutton.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/panels/panel_main_intro_title.h"
#include "app/widgets/panels/panel_simple_mode.h"
#include "tests/app/managers/program_data_fixture.h"
#include "tests/support/fake_window_manager.h"
#include "tests/support/screen_services.h"
#include "tests/support/test_helpers.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/modal_route.h"
#include "toolkit/page_route.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using program_data_testing::koreaMs;
using testing_support::ScreenServices;
using testing_support::waitUntil;

namespace {

const QString kScreenReportPath = QStringLiteral("/50/99/Data_AppAct_Screen.asp");
// The resume advertisements are fetched from here. Tests swap the answer to get a series and count
// the requests to see how often one was fetched.
const QString kIntroImagePath = QStringLiteral("/InfoCache_Adver_Intro_Image.asp");

// Used both for the server's answer and for the expectations, so a matching name proves that the
// right channel's programme was loaded.
QString programName(int channel)
{
    return QStringLiteral("채널%1 프로그램").arg(channel);
}

// Counts the login pages made and the sign-ins run, so a test can tell a question that was
// cancelled from one that led on. Signed in and signed out are strict opposites of one flag.
class FakeSignIn : public SignInService
{
public:
    bool signedIn = false;
    int loginPages = 0;
    int signIns = 0;

    bool isSignin() const override { return signedIn; }
    bool isSignOut() const override { return !signedIn; }
    // Makes a new page without a parent on each call; whoever asks for it has to take it over. The
    // object name lets a test recognise it on the root navigator.
    QWidget *loginPage() override
    {
        ++loginPages;
        auto *page = new QLabel(QStringLiteral("login page"));
        page->setObjectName(QStringLiteral("fakeLoginPage"));
        return page;
    }
    // The record's own text is the result, so a test decides the outcome by what it pops: "SUC"
    // stays "SUC", and an invalid variant gives an empty string.
    QString resultOf(const QVariant &record) const override { return record.toString(); }
    // Finishes without suspending, so the flag is set as soon as the task runs.
    QCoro::Task<void> signIn(QVariant) override
    {
        ++signIns;
        signedIn = true;
        co_return;
    }
};

// The main screen as the window shows it after the start-up checks: the run's services on
// virtual time (one programme a day per channel, named after its channel), the window
// manager faked, the navigator manager with the root navigator, and "/main" as its first
// page.
class MainScreen
{
public:
    // The guide counts as already shown unless a test asks for it, since it would otherwise lie
    // over the screen and take the taps. The answers and the flag are in place before the
    // programme data is asked for.
    explicit MainScreen(int channel = 0, bool guideShown = true)
    {
        services.env.server.route(program_data_testing::kProgramPath, [](const fakes::RecordedRequest &request) {
            const int ch = program_data_testing::intQuery(request, "ch");
            // The programme runs from 0 to 2359, so it is on air at the start time of 10:30. Its
            // ID is 100 plus the channel, which gives 101 for channel 1, the "pid" a later test
            // expects in the screen report.
            const QJsonObject day{{"ProgramList", QJsonArray{program_data_testing::program(ch, 100 + ch, programName(ch), 0, 2359)}}};
            return fakes::FakeReply::json(QJsonDocument(day).toJson(QJsonDocument::Compact));
        });
        // An empty list, so no advertisement comes up unless a test replaces this answer.
        services.env.server.route(kIntroImagePath, fakes::FakeReply::json(R"({"IntroImage": []})"));
        services.env.prefs.setBool(QStringLiteral("guide_shown"), guideShown);
        // The station is chosen before the programme manager is asked for, and the wait below
        // accepts data of this station alone.
        root().stationManager().setCurrentChannelIndex(channel);
        AppManager::setAppRunningState(AppRunningState::normal);
        root().programInfoDataManager();
        // Replies come over the fake server while timers run on virtual time, so each round of the
        // wait also settles the services. Without that, work queued on virtual time would not go
        // on between the checks.
        settled = waitUntil([&] {
            services.settle(0);
            // The on-air programme too: the intro card reads it when the screen shows.
            return !programs().isChangingStation() && programs().currentChannelIndex() == channel
                   && root().onairProgramProvider().onairProgram().pName == programName(channel);
        });
    }

    // Shows "/main"; with settle, lets its first frame and the intro pass.
    RouteMain *show(bool settle = true, QSize page = QSize(432, 768))
    {
        // The size is set before the navigator exists, so the first layout already has the final
        // measures that the geometry checks rely on.
        manager.resize(page);
        toolkit::Navigator::Options options;
        // With this key the navigator manager and the code that goes through it reach the root
        // navigator, where dialogs, the login page and advertisements are pushed.
        options.key = manager.rootNaviKey();
        options.onGenerateRoute = [this](const toolkit::RouteSettings &) {
            return new toolkit::PageRoute([this] { return new RouteMain(context); });
        };
        rootNavigator = new toolkit::Navigator(options);
        manager.setChild(rootNavigator);
        manager.show();
        // The route's builder makes the page, so it has to be looked up afterwards. It stays null
        // if no main screen was built, and the accessors below that go through it need it.
        main = rootNavigator->findChild<RouteMain *>();
        if (settle) {
            // The intro waits 1,200 ms before it starts, and 2,500 ms are given for the whole of
            // it. The report is awaited as well, because one that came in late could be counted
            // after a test has cleared the requests.
            services.settle(2500);
            // The start's screen report has arrived.
            waitUntil([&] { return !screenReports(QStringLiteral("1")).isEmpty(); });
        } else {
            services.settle(0);
        }
        return main;
    }

    RootProviders &root() { return services.root; }
    ProgramInfoDataManager &programs() { return services.root.programInfoDataManager(); }
    PlayerProvider &player() { return services.root.playerProvider(); }
    // Valid after show() alone, since it goes through the page pointer; tab() depends on it in the
    // same way.
    RouteMainController &controller() { return main->routeMainController(); }
    int tab() { return controller().tabController().index(); }

    // A tap where the listener sees the widget: whatever lies on top there takes it.
    void tap(QWidget *widget)
    {
        // A fatal assertion leaves this helper but not the test that called it, so the test goes
        // on with the failure recorded.
        ASSERT_NE(widget, nullptr);
        const QPoint at = widget->mapTo(&manager, widget->rect().center());
        // The click goes to the window and not to the widget, so Qt finds the receiver by
        // position. This is what lets the intro's barrier swallow a tap aimed at a tab.
        QTest::mouseClick(manager.windowHandle(), Qt::LeftButton, {}, at);
        services.settle(0);
    }
    void tapTab(int index) { tap(main->findChild<QWidget *>(QStringLiteral("bottomTab%1").arg(index))); }
    // Answers the dialog on top of the root navigator, or taps its barrier with -1.
    void answer(int button)
    {
        // The first settle lets the dialog come in, the one at the end lets it close and its
        // consequences run. Button 0 is the first button, any other number from 1 up the second.
        services.settle();
        auto *route = qobject_cast<toolkit::ModalRoute *>(rootNavigator->currentRoute());
        ASSERT_NE(route, nullptr);
        auto *dialog = qobject_cast<TwobuttonDialog *>(route->content());
        ASSERT_NE(dialog, nullptr);
        if (button < 0)
            QTest::mouseClick(route->barrier(), Qt::LeftButton, {}, QPoint(5, 5));
        else
            QTest::mouseClick(button == 0 ? dialog->firstButton() : dialog->secondButton(), Qt::LeftButton);
        services.settle();
    }
    TwobuttonDialog *question()
    {
        // Null both when the top route is not modal and when it shows another kind of dialog, so a
        // null result means that no two-button question is on top.
        auto *route = qobject_cast<toolkit::ModalRoute *>(rootNavigator->currentRoute());
        return route ? qobject_cast<TwobuttonDialog *>(route->content()) : nullptr;
    }
    // The player has left the live stream for a podcast episode.
    bool playPodcast()
    {
        // The change of source is started and not awaited, because it may need virtual time that
        // the wait below moves on. The result is false if the mode has not changed by the end of
        // the wait.
        toolkit::fireAndForget(player().setSrc(player_testing::PlayerEnvironment::podcastUrl(), std::nullopt, PlayerMode::podcastPlayer),
                               QStringLiteral("test"));
        return waitUntil([&] {
            services.settle(0);
            return player().mode() == PlayerMode::podcastPlayer;
        });
    }
    QList<fakes::RecordedRequest> screenReports(const QString &screen)
    {
        // Looks through all requests since the last clearRequests(), so a test that counts reports
        // has to clear first. The tests read "1" for the main screen in front and "0" for the
        // application in the background.
        QList<fakes::RecordedRequest> found;
        for (const fakes::RecordedRequest &request : services.env.server.requestsTo(kScreenReportPath)) {
            if (request.queryValue(QStringLiteral("screen")) == screen)
                found.append(request);
        }
        return found;
    }

    ScreenServices services{koreaMs(10, 30)};
    fakes::FakeWindowManager windowManager;
    FakeSignIn signIn;
    // A context built from that of the services with the fake sign-in added, so it must be
    // declared after both of them.
    toolkit::AppContext context = toolkit::AppContext(services.context).provide<SignInService>(&signIn);
    // False when the programme data did not arrive in time. The constructor can only store this,
    // as fatal assertions cannot be used there, so the tests assert it themselves before they show
    // the screen.
    bool settled = false;
    // Last: the screens go before the services they use.
    NavigatorManager manager;
    toolkit::Navigator *rootNavigator = nullptr;
    QPointer<RouteMain> main;
};

// A widget without an opacity effect is drawn in full, so it counts as 1.0. The intro tests rely
// on this once the fade is over, whether or not the effect is still there.
double opacityOf(const QWidget *widget)
{
    const auto *effect = qobject_cast<const QGraphicsOpacityEffect *>(widget->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

TEST(RouteMain, SetsUpThePlayerTheProgrammeDataAndReportsTheScreenAtOnceAndTheHeartbeatAndColourAfterTheFirstFrame)
{
    MainScreen screen(1);
    ASSERT_TRUE(screen.settled);
    RootProviders &root = screen.root();
    RoziziTheme &theme = root.roziziTheme();
    theme.changeColor(0); // a colour the screen must replace
    HealtyCheckService &health = root.healtyCheckService();
    screen.services.env.prefs.setDouble(QStringLiteral("WindowOpacity"), 0.49);
    // Programme requests made while the fixture was set up are dropped, so one found later must
    // come from showing the screen.
    screen.services.env.server.clearRequests();
    // Neither may be set yet, or the checks after show() would prove nothing about the screen.
    ASSERT_FALSE(root.playerProvider().handlerInitialized());
    ASSERT_FALSE(screen.services.env.connectivity.hasStopperCallback());

    // Shown without settling the intro, to tell three stages apart: what is done at once, what
    // follows the first frame, and what waits for the opacity delay.
    RouteMain *main = screen.show(false);
    ASSERT_NE(main, nullptr);
    // At once: the player with its stop check as the network's stop action.
    EXPECT_TRUE(root.playerProvider().handlerInitialized());
    EXPECT_TRUE(screen.services.env.connectivity.hasStopperCallback());
    EXPECT_EQ(screen.root().gotoManager().routeMainController(), &main->routeMainController());

    screen.services.settle(0);
    EXPECT_TRUE(health.isHeartBeatRunning());
    EXPECT_EQ(theme.themeData().primaryColor, RoziziTheme::channelColor(1));
    EXPECT_TRUE(screen.services.env.log.contains(QStringLiteral("[RouteMain] main page shown")));
    EXPECT_DOUBLE_EQ(screen.windowManager.opacity(), 1.0);
    // The window stays fully opaque until this delay has passed and then takes the stored 0.49.
    screen.services.settle(RouteMain::kWindowOpacityDelayMs);
    EXPECT_DOUBLE_EQ(screen.windowManager.opacity(), 0.49);
    EXPECT_TRUE(screen.services.playerStarted(STATION_INFOS().at(1).stationInfoDetails.at(0).streamingUrl));
    // The station had not changed: only a forced change fetches the schedules again.
    EXPECT_TRUE(waitUntil([&] { return !screen.services.env.server.requestsTo(program_data_testing::kProgramPath).isEmpty(); }));

    // The start's screen report: pause 2, screen 1, the channel and the programme on air.
    ASSERT_TRUE(waitUntil([&] { return !screen.screenReports(QStringLiteral("1")).isEmpty(); }));
    const fakes::RecordedRequest report = screen.screenReports(QStringLiteral("1")).constFirst();
    EXPECT_EQ(report.queryValue(QStringLiteral("pause")), QStringLiteral("2"));
    EXPECT_EQ(report.queryValue(QStringLiteral("ch")), QStringLiteral("1"));
    EXPECT_EQ(report.queryValue(QStringLiteral("pid")), QStringLiteral("101"));
    EXPECT_EQ(report.queryValue(QStringLiteral("devType")), QStringLiteral("3"));

    // A lost connection stops the radio through the player's stop check.
    screen.services.env.network.setKind(platform::ConnectivityKind::none);
    // Moves one player tick per round, because the stop is noticed as the player's time runs and
    // not in the moment the network changes.
    EXPECT_TRUE(waitUntil([&] {
        screen.services.settle(PlayerProvider::kTickMs);
        return !screen.player().isPlaying();
    }));
}

TEST(RouteMain, EachTabShowsOnlyItsOwnPageAndDocksThePanelsAwayFromTheOnairTab)
{
    MainScreen screen;
    ASSERT_TRUE(screen.settled);
    // Signed in beforehand, so the "MY" tab opens its page instead of asking. The login page count
    // at the end confirms that nothing asked.
    screen.signIn.signedIn = true;
    RouteMain &main = *screen.show();
    // Made after the screen has settled, so closings of the chat panel during the start are not
    // counted.
    QSignalSpy chatClosed(&main.controlSlideChatController(), &ControlSlideChatController::panelClosed);
    FloatingBottomPanelController &panel = main.floatingBottomPanelController();
    ASSERT_EQ(screen.tab(), 2);
    EXPECT_NE(qobject_cast<RouteOnair *>(main.tabPage()), nullptr);

    // The on-air tab comes twice, after two different tabs, so both its return and its second
    // removal are covered. The four other tabs and these two visits add up to the 6 closings
    // expected at the end.
    const struct
    {
        int tab;
        const char *page;
        bool onair;
        // clang-format off
    } cases[] = {{0, "RouteEvent", false}, {1, "RouteProgramList", false}, {3, "RouteMy", false},
                 {2, "RouteOnair", true},  {4, "RouteAllMenu", false},    {2, "RouteOnair", true}};
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        screen.tapTab(c.tab);
        screen.services.settle();
        EXPECT_EQ(screen.tab(), c.tab);
        EXPECT_EQ(screen.controller().selectedPage(), c.tab);
        ASSERT_NE(main.tabPage(), nullptr);
        EXPECT_STREQ(main.tabPage()->metaObject()->className(), c.page);
        // The earlier tab's page is gone (the on-air page holds a page of its own).
        EXPECT_EQ(main.navigator()->findChildren<RouteOnair *>().size(), c.onair ? 1 : 0);
        for (const char *kind : {"RouteEvent", "RouteProgramList", "RouteMy", "RouteAllMenu"}) {
            const QList<QWidget *> all = main.navigator()->findChildren<QWidget *>();
            // Compares the class names of all widgets below the nested navigator, so a page that
            // was hidden but not deleted would be counted as well.
            const auto pages = std::count_if(all.cbegin(), all.cend(), [kind](const QWidget *w) { return qstrcmp(w->metaObject()->className(), kind) == 0; });
            EXPECT_EQ(pages, qstrcmp(kind, c.page) == 0 ? 1 : 0) << kind;
        }
        EXPECT_EQ(panel.isDocked(), !c.onair);
        EXPECT_EQ(screen.controller().panelsVisible(), c.onair);
    }
    // Each hiding of the panels closed the chat panel, and so did each choice of the on-air tab.
    EXPECT_EQ(chatClosed.size(), 4 + 2);
    EXPECT_EQ(screen.signIn.loginPages, 0);
}

TEST(RouteMain, APagesListEndsAboveTheBottomBarAndThePanelAndFollowsThePanel)
{
    MainScreen screen;
    ASSERT_TRUE(screen.settled);
    RouteMain &main = *screen.show();
    screen.tapTab(4);
    screen.services.settle();
    QPointer<FastScrollArea> list;
    // The page is built by the route, so the pointer is filled from inside the builder and
    // asserted after the settle.
    toolkit::fireAndForget(main.navigator()->navigator()->push(new toolkit::PageRoute([&list] {
        list = new FastScrollArea(10);
        return list.data();
    })),
                           QStringLiteral("test"));
    screen.services.settle(2000);
    ASSERT_TRUE(list && list->isVisible());
    // The lower edge of the visible part of the list, in the main screen's coordinates, so it can
    // be compared with the screen's height directly.
    const auto viewportBottom = [&] { return list->viewport()->mapTo(&main, QPoint(0, list->viewport()->height())).y(); };
    // What covers the page while the panel is docked: the bottom bar and the docked panel above
    // it. With the panel hidden the first summand alone remains.
    const int docked = RouteMain::kBottomBarHeight + int(FloatingBottomPanelController::kDockedSize);
    EXPECT_EQ(viewportBottom(), main.height() - docked);

    // With the panel slid away only the bar covers the list.
    main.floatingBottomPanelController().hidePanel();
    // Read without a settle in between, so the list must follow the panel within the call and not
    // after a later layout pass.
    EXPECT_EQ(viewportBottom(), main.height() - RouteMain::kBottomBarHeight);
    main.floatingBottomPanelController().showingPanel();
    EXPECT_EQ(viewportBottom(), main.height() - docked);
}

TEST(RouteMain, MyWhileSignedOutAsksToLogInAndCancelOrTheBarrierPutTheTabBack)
{
    MainScreen screen;
    ASSERT_TRUE(screen.settled);
    RouteMain &main = *screen.show();
    // Starts from tab 1 and not from the on-air tab, so that going back to the earlier tab cannot
    // be mistaken for going back to the first one.
    screen.tapTab(1);
    screen.services.settle();

    for (const int button : {1, -1}) { // "취소", the barrier
        SCOPED_TRACE(button);
        screen.tapTab(3);
        screen.services.settle();
        ASSERT_NE(screen.question(), nullptr);
        const QList<QLabel *> texts = screen.question()->findChildren<QLabel *>();
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QLabel *text) { return text->text() == RouteMainController::kLoginQuestion; }));
        // The bar moved before it asked; nothing else changed.
        EXPECT_EQ(screen.tab(), 3);
        // While the question is open the bar stands on 3 but the page is still that of tab 1. An
        // answer other than logging in therefore has to move the bar back and leave the page as it
        // is.
        EXPECT_NE(qobject_cast<RouteProgramList *>(main.tabPage()), nullptr);
        EXPECT_TRUE(main.floatingBottomPanelController().isDocked());

        screen.answer(button);
        EXPECT_EQ(screen.question(), nullptr);
        EXPECT_EQ(screen.tab(), 1);
        EXPECT_EQ(screen.controller().selectedPage(), 1);
        EXPECT_NE(qobject_cast<RouteProgramList *>(main.tabPage()), nullptr);
    }
    EXPECT_EQ(screen.signIn.loginPages, 0);
}

TEST(RouteMain, TheLoginActionOpensTheLoginPageAndSignsInOnlyOnSuc)
{
    // Each result gets a fresh screen. The null string is popped as an invalid variant, as if the
    // login page had closed without a result.
    for (const QString &result : {QStringLiteral("SUC"), QStringLiteral("ERR"), QString()}) {
        SCOPED_TRACE(result.toStdString());
        MainScreen screen;
        ASSERT_TRUE(screen.settled);
        RouteMain &main = *screen.show();
        screen.tapTab(3);
        screen.answer(0);           // "확인"
        EXPECT_EQ(screen.tab(), 2); // back before the login page comes
        auto *login = qobject_cast<toolkit::PageRoute *>(screen.rootNavigator->currentRoute());
        ASSERT_NE(login, nullptr);
        ASSERT_EQ(login->page()->objectName(), QStringLiteral("fakeLoginPage"));
        screen.rootNavigator->pop(result.isNull() ? QVariant() : QVariant(result));
        screen.services.settle();
        // "SUC" leads to one sign-in. "ERR" and a missing result must lead to none, so closing the
        // login page is not enough.
        EXPECT_EQ(screen.signIn.signIns, result == QStringLiteral("SUC") ? 1 : 0);
        // The tab stays where it was; "MY" is chosen again by the listener.
        EXPECT_EQ(screen.tab(), 2);
        EXPECT_NE(qobject_cast<RouteOnair *>(main.tabPage()), nullptr);
    }
}

TEST(RouteMain, TheOnairTabWhileAPodcastPlaysRunsItsActionButNeitherFloatsNorShowsThePanels)
{
    MainScreen screen;
    ASSERT_TRUE(screen.settled);
    RouteMain &main = *screen.show();
    int onairTaps = 0;
    // The counter is captured by reference, so the action must be removed or the screen gone
    // before it leaves scope; the test removes it further down.
    screen.controller().setOnClickOnair([&] { ++onairTaps; });
    screen.tapTab(4);
    // The podcast has to be playing before the tap, because the player's mode decides whether the
    // on-air tab floats the panel.
    ASSERT_TRUE(screen.playPodcast());
    screen.tapTab(2);
    screen.services.settle();
    EXPECT_EQ(onairTaps, 1);
    EXPECT_EQ(screen.tab(), 2);
    EXPECT_NE(qobject_cast<RouteOnair *>(main.tabPage()), nullptr);
    EXPECT_TRUE(main.floatingBottomPanelController().isDocked());
    EXPECT_FALSE(screen.controller().panelsVisible());
    screen.controller().removeOnClickOnair();
    // The tap comes while the on-air tab is already chosen and the action is removed, so the count
    // must stay at 1.
    screen.tapTab(2);
    EXPECT_EQ(onairTaps, 1);
}

TEST(RouteMain, ASwitchReturnsTheNestedNavigatorToItsTabPageAndForgetsTheNavigatorsAttachedAfterIt)
{
    MainScreen screen;
    ASSERT_TRUE(screen.settled);
    RouteMain &main = *screen.show();
    // At the start the table holds the nested navigator alone, which is the state a tab switch has
    // to bring back.
    ASSERT_EQ(screen.manager.attachTable(), QList<toolkit::NavigatorKey>{main.navigator()->navigatorKey()});
    toolkit::fireAndForget(main.navigator()->navigator()->pushNamed(QStringLiteral("/home")), QStringLiteral("test"));
    screen.services.settle();
    // Stands for a navigator that a page attached later. Together with the pushed "/home" page it
    // gives the switch two things to undo.
    screen.manager.navigatorAttach(toolkit::NavigatorKey::create(QStringLiteral("board")));
    ASSERT_EQ(main.navigator()->navigator()->routes().size(), 2);

    screen.tapTab(0);
    screen.services.settle();
    EXPECT_EQ(main.navigator()->navigator()->routes().size(), 1);
    EXPECT_EQ(screen.manager.attachTable(), QList<toolkit::NavigatorKey>{main.navigator()->navigator()->key()});
    EXPECT_NE(qobject_cast<RouteEvent *>(main.tabPage()), nullptr);
}

TEST(RouteMain, TheIntroSwallowsInputUntilItIsDoneWhileItMovesThePanelsAndFadesTheCardAway)
{
    MainScreen screen;
    ASSERT_TRUE(screen.settled);
    RouteMain &main = *screen.show(false);
    screen.services.settle(0);
    const int h = 768;
    const int w = 432;
    // The line on which the floating panel rests. The panel starts half the window height lower,
    // 384 of 768, is still 192 lower half-way through and ends exactly on the line.
    const int base = h - RouteMain::kBottomBarHeight;
    const int panel = static_cast<int>(FloatingBottomPanelController::kFloatingSize);
    ASSERT_NE(main.introTitle(), nullptr);
    ASSERT_NE(main.inputBarrier(), nullptr);
    EXPECT_DOUBLE_EQ(main.introTitle()->opacity(), 1.0);
    EXPECT_DOUBLE_EQ(opacityOf(main.bottomNavigationBar()), 0.0);
    EXPECT_EQ(main.floatingBottomPanelArea()->geometry(), QRect(0, base - panel + h / 2, w, panel));
    // The live panel's area begins at x 30 and ends at 75, so it stands near 52 half-way. Its
    // right edge moves from 432, the window's width, to 492, which is 60 beyond it.
    EXPECT_EQ(main.floatingLivePanelArea()->geometry(), QRect(30, RouteMain::kLivePanelTop, w - 30, base - RouteMain::kLivePanelTop));

    // Nothing happens before 1,200 ms; taps go nowhere.
    screen.services.settle(RouteMainController::kIntroDelayMs - 10);
    EXPECT_FALSE(screen.controller().isIntroRunning());
    screen.tapTab(0);
    EXPECT_EQ(screen.tab(), 2);

    // Half-way (the curve is symmetric), everything stands about half-way.
    screen.services.settle(10 + RouteMainController::kIntroMs / 2);
    EXPECT_TRUE(screen.controller().isIntroRunning());
    EXPECT_NEAR(main.introTitle()->opacity(), 0.5, 0.05);
    EXPECT_NEAR(opacityOf(main.bottomNavigationBar()), 0.5, 0.05);
    EXPECT_NEAR(main.floatingBottomPanelArea()->y(), base - panel + h / 4, 20);
    EXPECT_NEAR(main.floatingLivePanelArea()->x(), 52, 3);
    // A tap in the middle of the animation must be swallowed too, as the barrier has to stay until
    // the very end.
    screen.tapTab(0);
    EXPECT_EQ(screen.tab(), 2);
    EXPECT_FALSE(screen.controller().introDone());

    // A whole length more, although half is left, so the end is passed with time to spare. The
    // card and the barrier are then gone and not merely invisible.
    screen.services.settle(RouteMainController::kIntroMs);
    EXPECT_TRUE(screen.controller().introDone());
    EXPECT_EQ(main.introTitle(), nullptr);
    EXPECT_EQ(main.inputBarrier(), nullptr);
    EXPECT_DOUBLE_EQ(opacityOf(main.bottomNavigationBar()), 1.0);
    EXPECT_EQ(main.floatingBottomPanelArea()->geometry(), QRect(0, base - panel, w, panel));
    EXPECT_EQ(main.floatingLivePanelArea()->geometry(), QRect(75, RouteMain::kLivePanelTop, w + 60 - 75, base - RouteMain::kLivePanelTop));
    screen.tapTab(0);
    EXPECT_EQ(screen.tab(), 0);
}

TEST(RouteMain, TheIntroCardShowsTheChannelTheProgrammeAndItsTime)
{
    MainScreen screen(2);
    ASSERT_TRUE(screen.settled);
    // Not settled, because the card is read while it is there; it is removed when the intro ends.
    RouteMain &main = *screen.show(false);
    ASSERT_NE(main.introTitle(), nullptr);
    EXPECT_EQ(main.introTitle()->channelName(), STATION_INFOS().at(2).stationName);
    EXPECT_EQ(main.introTitle()->programName(), programName(2));
    EXPECT_EQ(main.introTitle()->dispTime(), screen.root().onairProgramProvider().onairProgram().dispTime);
    // The card itself lets the mouse through, so the swallowing of taps during the intro is the
    // work of the separate barrier.
    EXPECT_TRUE(main.introTitle()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(RouteMain, TheGuidesTapAreasWorkDuringTheIntroAndOnlyItsClosePictureStoresTheFlag)
{
    const struct
    {
        const char *area;
        bool stored;
        int tab; // the link area follows "goto:?screen=cstips" to the all-menu tab
    } cases[] = {{"guideClose", true, 2}, {"guideCloseIcon", false, 2}, {"guideMove", false, 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.area);
        MainScreen screen(0, false);
        ASSERT_TRUE(screen.settled);
        RouteMain &main = *screen.show(false);
        // 500 ms lie inside the 1,200 ms before the intro starts, so the intro is still ahead and
        // its barrier is in place.
        screen.services.settle(500);
        ASSERT_NE(main.guide(), nullptr);
        ASSERT_FALSE(main.guideHidden());
        ASSERT_FALSE(screen.controller().introDone());

        // The tap goes through the window, so it reaches the guide only if the guide lies above
        // the intro's barrier.
        screen.tap(main.guide()->findChild<QWidget *>(QString::fromLatin1(c.area)));
        screen.services.settle();
        EXPECT_EQ(main.guide(), nullptr);
        EXPECT_TRUE(main.guideHidden());
        // A missing flag counts as not stored. Closing with the icon or following the link hides
        // the guide but leaves the flag false, so the guide may come up again in another run.
        EXPECT_EQ(screen.services.env.prefs.getBool(QStringLiteral("guide_shown")).value_or(false), c.stored);
        EXPECT_EQ(screen.tab(), c.tab);
    }
}

// The guide over the on-air tab on the window's two page sizes (432 x 768 and 360 x 640
// less the title bar): its hints lie on its own ground, clear of each other and of its tap
// areas, so that none lies over a text the listener can read through the guide.
TEST(RouteMain, TheGuidesHintsLieOverNoReadableTextAtEitherPageSize)
{
    // The title bar takes 30 of each height: 768 becomes 738 and 640 becomes 610.
    for (const QSize page : {QSize(432, 738), QSize(360, 610)}) {
        SCOPED_TRACE(page.height());
        MainScreen screen(0, false);
        ASSERT_TRUE(screen.settled);
        RouteMain &main = *screen.show(true, page);
        ASSERT_NE(main.guide(), nullptr);
        const QImage shown = screen.manager.grab().toImage();

        // Rectangles in the window's coordinates, so hints, tap areas and page texts with
        // different parents can be compared with each other.
        const auto inWindow = [&](const QWidget *w) { return QRect(w->mapTo(&screen.manager, QPoint(0, 0)), w->size()); };
        // Between the channel tabs and the bottom bar with its raised on-air button.
        const QRect deep(0, ControlOnairAppbar::kHeight, page.width(),
                         page.height() - RouteMain::kBottomBarHeight - RouteMain::kBottomBarRaise - ControlOnairAppbar::kHeight);
        QList<QRect> hints;
        for (const char *name : {"guideDragHint", "guideSwipeHint", "guideOnairHint"}) {
            auto *hint = main.guide()->findChild<QWidget *>(QString::fromLatin1(name));
            ASSERT_NE(hint, nullptr) << name;
            ASSERT_TRUE(hint->isVisible()) << name;
            const QRect at = inWindow(hint);
            EXPECT_TRUE(deep.contains(at)) << name << " at " << at.y() << ".." << at.bottom();
            // Compares with the hints found so far, and the hint is added to the list at the end
            // of the round, so each pair is checked once.
            for (const QRect &other : hints)
                EXPECT_FALSE(at.intersects(other)) << name;
            for (const char *area : {"guideMove", "guideClose", "guideCloseIcon"})
                EXPECT_FALSE(at.intersects(inWindow(main.guide()->findChild<QWidget *>(QString::fromLatin1(area))))) << name << " " << area;
            hints.append(at);
        }
        // The ground hides the page: beside the hints (a quarter in, clear of the arrows) it is black.
        const int x = page.width() / 4;
        for (int y = deep.top(); y <= deep.bottom(); ++y) {
            if (std::none_of(hints.begin(), hints.end(), [&](const QRect &hint) { return hint.contains(x, y); })) {
                ASSERT_EQ(shown.pixelColor(x, y), QColor(Qt::black)) << "at " << y;
            }
        }
        // A page text a hint meets lies wholly under the guide's ground.
        for (QWidget *widget : main.findChildren<QWidget *>()) {
            const auto *label = qobject_cast<QLabel *>(widget);
            const auto *button = qobject_cast<QAbstractButton *>(widget);
            const QString text = label ? label->text() : button ? button->text()
                                                                : QString();
            if (text.isEmpty() || !widget->isVisibleTo(&screen.manager) || main.guide()->isAncestorOf(widget))
                continue;
            const QRect at = inWindow(widget);
            for (const QRect &hint : hints) {
                if (at.intersects(hint)) {
                    EXPECT_TRUE(deep.contains(at)) << text.toStdString() << " at " << at.y() << ".." << at.bottom();
                }
            }
        }
    }
}

TEST(RouteMain, AKeyPressHidesTheGuideForGoodUnlessASecondNavigatorIsAttached)
{
    for (const bool secondNavigator : {false, true}) {
        SCOPED_TRACE(secondNavigator);
        MainScreen screen(0, false);
        ASSERT_TRUE(screen.settled);
        RouteMain &main = *screen.show();
        // An attached second navigator means that another page has the keys, so the press must
        // neither hide the guide nor store the flag.
        if (secondNavigator)
            screen.manager.navigatorAttach(toolkit::NavigatorKey::create(QStringLiteral("board")));
        ASSERT_NE(main.guide(), nullptr);
        // A widget needs the focus to be sent keys in normal use, so it is set before the key is
        // pressed.
        main.setFocus();
        QTest::keyClick(&main, Qt::Key_A);
        screen.services.settle(0);
        EXPECT_EQ(main.guideHidden(), !secondNavigator);
        EXPECT_EQ(screen.services.env.prefs.getBool(QStringLiteral("guide_shown")).value_or(false), !secondNavigator);
        // The shortcuts apply on the on-air tab only, and never with a second navigator.
        EXPECT_EQ(main.shortcutsApply(), !secondNavigator);
    }
}

TEST(RouteMain, TheBackActionNeverPopsTheScreen)
{
    MainScreen screen(0, false);
    ASSERT_TRUE(screen.settled);
    RouteMain &main = *screen.show();
    // Settles after each step, so a closing animation is over before the next step looks at what
    // is open.
    const auto back = [&] {
        main.backAction();
        screen.services.settle();
    };
    toolkit::Navigator &tabs = *main.navigator()->navigator();

    // First the slide player's open panel closes, nothing else. It is open while an episode
    // plays.
    PodcastPanelData episode;
    episode.episode.itemID = 1;
    testing_support::runTask(main.controllerControlSlidePlayer().setPodcastSrc(
        screen.services.env.server.origin().toString() + QStringLiteral("/podcast/1/1.mp3"), {}, episode));
    screen.services.settle(); // the panel slides open
    ASSERT_TRUE(main.controllerControlSlidePlayer().isPanelAttachedAndOpen());
    // Pushed while the slide panel is open. The first back step must leave it alone, which the 2
    // routes afterwards show, and the second must pop it, which leaves 1.
    toolkit::fireAndForget(tabs.pushNamed(QStringLiteral("/home")), QStringLiteral("test"));
    screen.services.settle();
    back();
    EXPECT_FALSE(main.controllerControlSlidePlayer().isPanelAttachedAndOpen());
    EXPECT_EQ(tabs.routes().size(), 2);
    testing_support::runTask(main.controllerControlSlidePlayer().playerProvider().onStationChange()); // the radio again
    // Then a page of the nested navigator is popped.
    back();
    EXPECT_EQ(tabs.routes().size(), 1);
    EXPECT_NE(main.guide(), nullptr);
    // On the on-air tab the guide is hidden for this run.
    back();
    EXPECT_EQ(main.guide(), nullptr);
    // Hiding the guide by the back action does not store the flag, unlike a key press.
    EXPECT_FALSE(screen.services.env.prefs.getBool(QStringLiteral("guide_shown")).value_or(false));
    // Nothing is left to close here, so this step must have no effect and the on-air tab stays.
    back();
    EXPECT_EQ(screen.tab(), 2);
    // On another tab it goes back to the on-air tab, floating the panel.
    screen.tapTab(4);
    screen.services.settle();
    ASSERT_TRUE(main.floatingBottomPanelController().isDocked());
    back();
    EXPECT_EQ(screen.tab(), 2);
    EXPECT_FALSE(main.floatingBottomPanelController().isDocked());
    // The Escape key is the back action.
    screen.tapTab(1);
    QTest::keyClick(&main, Qt::Key_Escape);
    screen.services.settle();
    EXPECT_EQ(screen.tab(), 2);
    EXPECT_EQ(screen.rootNavigator->routes().size(), 1);
    // After all these steps the root navigator still holds one route, and its page is the same
    // main screen as at the start.
    EXPECT_EQ(qobject_cast<toolkit::PageRoute *>(screen.rootNavigator->currentRoute())->page(), &main);
}

TEST(RouteMain, TwoQuickResumesWithTheRadioStoppedShowOneSeriesOfImageAdvertisements)
{
    MainScreen screen;
    ASSERT_TRUE(screen.settled);
    // Two pictures of 2 seconds each, so the test can watch the change from the first to the
    // second and the end of the series.
    QJsonArray ads;
    for (const int id : {1, 2})
        ads.append(QJsonObject{{"AdverID", id}, {"AdverURL", QStringLiteral("http://127.0.0.1:9/ad%1.png").arg(id)}, {"Time", 2}});
    screen.services.env.server.route(kIntroImagePath,
                                     fakes::FakeReply::json(QJsonDocument(QJsonObject{{"IntroImage", ads}}).toJson(QJsonDocument::Compact)));
    RouteMain &main = *screen.show();
    ASSERT_TRUE(screen.services.playerStarted(STATION_INFOS().at(0).stationInfoDetails.at(0).streamingUrl));
    // The tests send the application's own state signal by hand, so no real change of focus is
    // needed to play a resume.
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    const auto adsRequested = [&] { return screen.services.env.server.requestsTo(kIntroImagePath).size(); };
    // Null when the top page is something other than an advertisement, which also marks the end of
    // the series.
    const auto adOnTop = [&]() -> RouteAd * {
        auto *route = qobject_cast<toolkit::PageRoute *>(screen.rootNavigator->currentRoute());
        return route ? qobject_cast<RouteAd *>(route->page()) : nullptr;
    };

    // While the radio plays a resume only reports the screen.
    screen.services.env.server.clearRequests();
    Q_EMIT app->applicationStateChanged(Qt::ApplicationActive);
    ASSERT_TRUE(waitUntil([&] { return !screen.screenReports(QStringLiteral("1")).isEmpty(); }));
    EXPECT_EQ(screen.screenReports(QStringLiteral("1")).constFirst().queryValue(QStringLiteral("pause")), QStringLiteral("0"));
    EXPECT_EQ(adsRequested(), 0);

    // Advertisements on a resume are shown while the radio stands still, so the pause must have
    // taken effect before the next signal.
    toolkit::fireAndForget(screen.player().pause(), QStringLiteral("test"));
    ASSERT_TRUE(waitUntil([&] {
        screen.services.settle(PlayerProvider::kTickMs);
        return !screen.player().isPlaying();
    }));
    Q_EMIT app->applicationStateChanged(Qt::ApplicationActive);
    Q_EMIT app->applicationStateChanged(Qt::ApplicationActive);
    ASSERT_TRUE(waitUntil([&] {
        screen.services.settle(0);
        return adOnTop() != nullptr;
    }));
    EXPECT_TRUE(main.imageAdShowing());
    EXPECT_EQ(adOnTop()->adInfo().adverID, 1);
    EXPECT_TRUE(adOnTop()->isMainAd());
    // A resume while the series runs starts none.
    Q_EMIT app->applicationStateChanged(Qt::ApplicationActive);
    ASSERT_TRUE(waitUntil([&] {
        screen.services.settle(0);
        return screen.screenReports(QStringLiteral("1")).size() >= 2;
    }));

    // Time moves in steps of 500 ms and the page is read after each one, so the second picture,
    // which counts down from 2 seconds, is not skipped over.
    ASSERT_TRUE(waitUntil([&] {
        screen.services.settle(500);
        return adOnTop() && adOnTop()->adInfo().adverID == 2;
    }));
    ASSERT_TRUE(waitUntil([&] {
        screen.services.settle(500);
        return !adOnTop();
    }));
    EXPECT_FALSE(main.imageAdShowing());
    // Three resumes came while the radio was stopped, two in a row and one during the series, yet
    // the pictures were requested once.
    EXPECT_EQ(adsRequested(), 1);

    // The next resume shows the series again.
    Q_EMIT app->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(waitUntil([&] {
        screen.services.settle(0);
        // Both conditions must hold at the same time: a second request, and an advertisement on
        // top again.
        return adsRequested() == 2 && adOnTop();
    }));
}

TEST(RouteMain, TheResumeAdvertisementsAreTheIntroPicturesAndNoneWhenTheyCannotBeHad)
{
    MainScreen screen;
    ASSERT_TRUE(screen.settled);
    RouteMain &main = *screen.show();
    // The answer is replaced after the screen is shown, and the controller is asked directly. The
    // two entries carry nothing but an ID and still give two advertisements.
    screen.services.env.server.route(kIntroImagePath, fakes::FakeReply::json(R"({"IntroImage":[{"adverID":1},{"adverID":2}]})"));
    EXPECT_EQ(testing_support::runTask(main.routeMainController().resumeImageAds()).size(), 2);
    screen.services.env.server.route(kIntroImagePath, fakes::FakeReply::text("down", 500));
    // A server error becomes an empty list, so the caller has nothing to show and does not have to
    // handle a failure.
    EXPECT_TRUE(testing_support::runTask(main.routeMainController().resumeImageAds()).isEmpty());
}

TEST(RouteMain, MinimisedTheWindowGoesToTheBackgroundAndRestoredComesBackNormal)
{
    MainScreen screen;
    ASSERT_TRUE(screen.settled);
    screen.show();
    fakes::FakeWindowManager &window = screen.windowManager;
    screen.services.env.server.clearRequests();

    // A blur of a window that is not minimised changes nothing.
    window.focus();
    Q_EMIT window.blurred();
    EXPECT_EQ(AppManager::appRunningState(), AppRunningState::normal);

    // The window is minimised before the blur is sent, because the blur alone does not lead to the
    // background, as the step above shows.
    window.minimize();
    Q_EMIT window.blurred();
    EXPECT_EQ(AppManager::appRunningState(), AppRunningState::background);
    // The saved state keeps what the application was before it went to the background, so there is
    // something to return to.
    EXPECT_EQ(AppManager::savedAppRunningState(), AppRunningState::normal);
    EXPECT_TRUE(waitUntil([&] { return screen.screenReports(QStringLiteral("0")).size() == 1; }));

    // Restored while the saved state is the background, it comes back normal.
    AppManager::setSavedAppRunningState(AppRunningState::background);
    Q_EMIT window.focused();
    EXPECT_EQ(AppManager::appRunningState(), AppRunningState::normal);
    EXPECT_EQ(AppManager::savedAppRunningState(), AppRunningState::normal);
    EXPECT_TRUE(waitUntil([&] {
        screen.services.settle(0);
        return screen.screenReports(QStringLiteral("1")).size() == 1;
    }));
}

TEST(RouteMain, APausedApplicationReportsItsScreenAndRunsInTheBackgroundUntilResumed)
{
    MainScreen screen;
    ASSERT_TRUE(screen.settled);
    RouteMain &main = *screen.show();
    screen.services.env.server.clearRequests();
    // The lifecycle handler is called directly, so this covers the path that does not depend on
    // the window being minimised or blurred.
    main.onLifecycleStateChanged(AppLifecycleState::paused);
    EXPECT_EQ(AppManager::appRunningState(), AppRunningState::background);
    EXPECT_TRUE(waitUntil([&] { return screen.screenReports(QStringLiteral("0")).size() == 1; }));
    main.onLifecycleStateChanged(AppLifecycleState::resumed);
    EXPECT_EQ(AppManager::appRunningState(), AppRunningState::normal);
}

TEST(RouteMain, SimpleModeEnteredThreeTimesLiesOverTheScreenReportsEachEntryAndLeavesAtTheNormalSize)
{
    // The builder is stored for the whole class and not for one screen. The guard below takes it
    // out again, and as it is declared before the screen, it runs after the screen is gone.
    RouteMain::setSimpleModePanelBuilder([](const toolkit::AppContext &context) -> QWidget * { return new PanelSimpleMode(context); });
    const auto noBuilder = qScopeGuard([] {
        RouteMain::setSimpleModePanelBuilder({});
        DesktopWindowSize::resetForTesting();
    });
    MainScreen screen;
    ASSERT_TRUE(screen.settled);
    screen.show();
    fakes::FakeWindowManager &window = screen.windowManager;                       // a screen 1080 high
    window.setFixedSize(DesktopWindowSize::updateForCurrentScreen(window, false)); // as the start fixes it
    auto entries = [&] { return screen.services.env.server.requestsTo(QStringLiteral("/50/99/Data_AppAct_ScreenAccess.asp")); };
    // Nothing of the main screen shows over simple mode, not even what its panels lay over
    // the whole window.
    auto slideChatShown = [&] {
        const auto panels = screen.manager.findChildren<ControlSlidingUpPanel *>();
        return std::any_of(panels.begin(), panels.end(), [](const QWidget *panel) { return panel->isVisible(); });
    };
    // The panels must be visible before simple mode is entered, or finding them hidden later would
    // say nothing.
    ASSERT_TRUE(slideChatShown());

    // Entered more than once to show that leaving restores everything: a panel left behind or a
    // doubled connection would spoil a later round.
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        // What the all-menu's "간편모드" entry does, with the main screen's own settings.
        testing_support::runTask(PanelSimpleMode::enter(screen.root().appSettingManager(), window));
        screen.services.settle(400);
        EXPECT_TRUE(AppManager::isSimpleMode);
        auto *panel = screen.main->findChild<PanelSimpleMode *>();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(window.size(), QSize(300, 450));
        EXPECT_FALSE(slideChatShown());
        EXPECT_FALSE(screen.main->floatingBottomPanelArea()->isVisible());
        // The count must equal the number of the round, so each entry adds exactly one report.
        ASSERT_TRUE(waitUntil([&] { return entries().size() == i; })) << entries().size();
        EXPECT_EQ(entries().last().queryValue(QStringLiteral("screen")), QStringLiteral("19"));

        // Tapped through the window, so the simple mode panel really has to lie on top for its
        // exit button to get the click.
        screen.tap(panel->exitButton());
        screen.services.settle(400);
        EXPECT_EQ(screen.main->findChild<PanelSimpleMode *>(), nullptr);
        EXPECT_FALSE(AppManager::isSimpleMode);
        EXPECT_EQ(window.size(), QSize(432, 768));
        EXPECT_TRUE(slideChatShown());
    }
    // Another second gives late reports time to be sent; the three entries must still have left
    // three.
    screen.services.settle(1000);
    EXPECT_EQ(entries().size(), 3);
}

TEST(RouteMain, TheStoredWindowOpacityReturnsShortlyAfterTheScreenIsShown)
{
    // The opacity is static and outlives the screen. The guard is declared first, so it sets the
    // value back to 1.0 after the screen is gone, and later tests start opaque.
    const auto opaque = qScopeGuard([] { AppSettingManager::windowOpacity = 1.0; });
    MainScreen screen;
    ASSERT_TRUE(screen.settled);
    // Written straight into the preferences and not through the settings manager, so the screen
    // has to read the stored value itself.
    screen.services.env.prefs.setDouble(QStringLiteral("WindowOpacity"), 0.49); // set in an earlier run
    screen.show(false);
    // Still opaque right after showing; the stored value comes when the delay has passed, for
    // which the next step allows 50 ms more.
    EXPECT_DOUBLE_EQ(screen.windowManager.opacity(), 1.0);
    screen.services.settle(RouteMain::kWindowOpacityDelayMs + 50);
    EXPECT_DOUBLE_EQ(screen.windowManager.opacity(), 0.49);
}

} // namespace
