/*
 * Follows "goto:" links through a GotoManager inside a running shell, against a local server and
 * recording controllers. Each test starts a link, lets the shell settle, then checks the pages on
 * the main navigator, the recorded tab moves and what is left of the pending target. A target
 * stays in the manager until the screen it is meant for takes it up, so the order of following a
 * link, showing a page and going back is part of what is tested. Server replies are registered
 * before the page that asks for them opens. The notification count and the recorded switches add
 * up over a whole test.
 */
#include "app/apis/api_base.h"
#include "app/desktop/desktop_window_size.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_goto.h"
#include "app/managers/manager_my_data.h"
#include "app/navigation/rozizi_navigator_state.h"
#include "app/navigation/screen_pages.h"
#include "app/routes/goto_screen_factory.h"
#include "app/routes/route_cs_center.h"
#include "app/routes/route_event.h"
#include "app/routes/route_event_detail.h"
#include "app/routes/route_faq.h"
#include "app/routes/route_onair_podcast.h"
#include "app/routes/route_podcast_episode_list.h"
#include "app/routes/route_podcast_lists.h"
#include "app/routes/route_podcast_program_list.h"
#include "app/routes/route_preferences.h"
#include "app/routes/route_tips_list.h"
#include "app/routes/route_tips_list_p.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/kit/expandable_row.h"
#include "platform/platform_services.h"
#include "testkit/fake_http_server.h"
#include "tests/app/routes/fake_route_controllers.h"
#include "tests/app/routes/ui_shell.h"
#include "tests/support/fake_window_manager.h"
#include "tests/support/fresh_process_state.h"
#include "tests/support/test_config.h"
#include "tests/support/test_helpers.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using testing_support::UiShell;

namespace {

using testing_support::FakeMainController;
using testing_support::FakeOnairController;

// Every test gets its own manager, settings, preferences file and server, so a pending target or a
// count never carries over into the next test.
class GotoLinksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::installPreferences(&prefs);
        AuthManager::initializeDevice();
        // The config is built from the server's origin, so the server listens first. A failure
        // here ends SetUp and skips the test body, while TearDown still runs.
        ASSERT_TRUE(server.listen());
        config.emplace(testing_support::ScopedConfig::allAt(server.origin()));
        // The manager reaches screens and tabs only through these pointers. The two fakes note the
        // moves asked of them, which the tests read back as main.switches and onair.moves.
        gotoManager.setScreens(&screens);
        gotoManager.setRouteMainController(&main);
        gotoManager.setRouteOnairController(&onair);
        // The connection has no receiver object, so it lasts as long as gotoManager, which belongs
        // to the same fixture as the counter.
        QObject::connect(&gotoManager, &GotoManager::changed, [this] { ++notified; });
    }
    void TearDown() override
    {
        // Does nothing when SetUp stopped before the config was made, as the optional is then
        // empty.
        config.reset();
        // prefs dies with the fixture, so the installed pointer is withdrawn while the object
        // still exists.
        platform::installPreferences(nullptr);
    }

    // The run's services, with this test's links and settings.
    toolkit::AppContext screenContext()
    {
        toolkit::AppContext context = shell.manager.appContext();
        context.provide<GotoManager>(&gotoManager).provide<AppSettingManager>(&settings);
        return context;
    }

    // Starts the link and settles the shell before handing the task back. A QCoro task runs at
    // once up to its first suspension, so goto_ is already under way when settle begins. Keep the
    // task to check when the visit ends, or pass it to fireAndForget.
    QCoro::Task<void> follow(const QString &link)
    {
        auto task = gotoManager.goto_(shell.tabPage(), ModelGotoLink::fromScheme(link));
        shell.settle();
        return task;
    }

    toolkit::Navigator *mainNavigator() const { return shell.main->navigator(); }
    // Null when the current route is not a PageRoute, as with a modal dialog.
    QWidget *topPage() const
    {
        auto *route = qobject_cast<toolkit::PageRoute *>(mainNavigator()->currentRoute());
        return route ? route->page() : nullptr;
    }
    // Null as well when a page of another type is on top, so a wait can poll it until the expected
    // page appears.
    template<typename Page>
    Page *top() const
    {
        return qobject_cast<Page *>(topPage());
    }
    // A stand-in page shown in the main screen's navigator, as its tab would show it.
    template<typename Page>
    void show()
    {
        // The root's services, with the shell's sign-in.
        toolkit::AppContext pages = shell.manager.appContext();
        pages.provide<SignInService>(&shell.signIn);
        // The builder holds its own copy of pages and does not depend on this function's local.
        toolkit::fireAndForget(mainNavigator()->push(new toolkit::PageRoute([this, pages] { return new Page(gotoManager, pages); })),
                               QStringLiteral("test"));
        shell.settle();
    }
    void showPodcastPage()
    {
        // Uses screenContext() so that the page sees this fixture's gotoManager, and with it the
        // target a link has left pending.
        toolkit::fireAndForget(mainNavigator()->push(new toolkit::PageRoute([this] { return new RouteOnairPodcast(screenContext()); })), QStringLiteral("test"));
        shell.settle();
    }
    void back()
    {
        // A failed ASSERT here leaves only back(), not the calling test, which goes on with its
        // own checks.
        ASSERT_TRUE(shell.manager.pop());
        shell.settle();
    }
    // The itemID of the first request to path, once it has arrived.
    QString requestedItem(const QString &path)
    {
        // The wait's result is not needed: after a timeout the list is still empty and the null
        // string below makes the caller's comparison fail.
        testing_support::waitUntil([&] { return !server.requestsTo(path).isEmpty(); });
        const auto requests = server.requestsTo(path);
        if (requests.isEmpty())
            return QString();
        for (const auto &[key, value] : requests.first().query) {
            if (key == QLatin1String("itemID"))
                return value;
        }
        return QString();
    }

    // Declared first, so it is constructed before all other members and destroyed after them.
    testing_support::FreshProcessState processState;
    QTemporaryDir dir;
    // The file lies in dir, which therefore has to be declared before it.
    platform::Preferences prefs{dir.filePath(QStringLiteral("preferences.json"))};
    UiShell shell;
    fakes::FakeHttpServer server;
    // Optional because the server's origin is not available until SetUp has made it listen.
    std::optional<testing_support::ScopedConfig> config;
    AppSettingManager settings;
    GotoManager gotoManager{settings};
    // This initializer calls screenContext(), which uses shell, gotoManager and settings. Members
    // are built in declaration order, so those three must stay above this line.
    GotoScreenFactory screens{gotoManager, screenContext()};
    FakeMainController main;
    FakeOnairController onair;
    int notified = 0;
};

TEST_F(GotoLinksTest, FaqLinkOpensTheCustomerServiceCentreAndItsFaqOnTheAllMenuTab)
{
    server.route(QStringLiteral("/mobile/cs/GetInfo_CS_Faq.asp"),
                 fakes::FakeReply::json(R"({"CS_FAQ": [{"itemID": 11, "question": "A"}, {"itemID": 12, "question": "B"}]})"));
    // Waits for the page and for both entries of the reply, since the page can be on top before
    // its list has arrived.
    const auto faqShown = [this] {
        return testing_support::waitUntil([&] {
            shell.settle(50);
            return top<RouteFaq>() && top<RouteFaq>()->rows().size() == 2;
        });
    };
    main.selected = 4;
    auto task = follow(QStringLiteral("goto:?screen=faq"));
    EXPECT_TRUE(main.switches.isEmpty()); // already on the all-menu tab
    ASSERT_TRUE(faqShown());
    EXPECT_EQ(UiShell::routeNames(mainNavigator()).size(), 3); // tab page, centre, FAQ
    EXPECT_TRUE(gotoManager.link().isEmpty());
    EXPECT_FALSE(task.isReady()); // until the centre is closed

    back(); // the FAQ
    ASSERT_NE(top<RouteCSCenter>(), nullptr);
    EXPECT_FALSE(task.isReady());
    back();
    EXPECT_TRUE(task.isReady());
    // One link gives one notification; clearing the target and going back twice have added none.
    EXPECT_EQ(notified, 1);

    // From another tab it switches to the all-menu first; the FAQ opens the entry and
    // clears the target once its list is there.
    main.selected = 2;
    auto withEntry = follow(QStringLiteral("goto:?screen=faq&id=12"));
    EXPECT_EQ(main.switches, QList<int>{4});
    ASSERT_TRUE(faqShown());
    // The reply lists entries 11 and 12, so id=12 is the row at index 1 and the row at index 0
    // stays closed.
    EXPECT_FALSE(top<RouteFaq>()->rows().at(0)->isExpanded());
    EXPECT_TRUE(top<RouteFaq>()->rows().at(1)->isExpanded());
    EXPECT_TRUE(gotoManager.link().isEmpty());
    EXPECT_FALSE(withEntry.isReady()); // until the FAQ is left
}

TEST_F(GotoLinksTest, ReplayLinkMovesTheOnAirTabsToThePodcastPageWhichCompletesIt)
{
    main.selected = 4;
    auto task = follow(QStringLiteral("goto:?screen=replay&category=1"));
    // The link only moves tabs and opens no screen of its own to wait for, so its task ends at
    // once.
    EXPECT_TRUE(task.isReady());
    EXPECT_EQ(main.switches, QList<int>{2});
    EXPECT_EQ(onair.moves, QList<int>{IRouteOnairController::kPodcastPage});
    EXPECT_EQ(gotoManager.category(), 1); // pending for the podcast page
    EXPECT_EQ(notified, 1);

    showPodcastPage();
    ASSERT_NE(top<RoutePodcastProgramList>(), nullptr);
    EXPECT_EQ(top<RoutePodcastProgramList>()->category(), 1);
    EXPECT_TRUE(gotoManager.link().isEmpty());

    // A programme: a banner view is counted and its episode list takes the episode on.
    shell.manager.returnToFirstNavigator();
    shell.settle();
    // Here prog=345 picks the programme and id=9 the episode, so the page on top is the episode
    // list instead of the programme list.
    toolkit::fireAndForget(follow(QStringLiteral("goto:?screen=replay&category=0&prog=345&id=9")), QStringLiteral("test"));
    showPodcastPage();
    auto *episodes = top<RoutePodcastEpisodeList>();
    ASSERT_NE(episodes, nullptr);
    EXPECT_EQ(episodes->progID(), 345);
    EXPECT_EQ(episodes->episodeToPlay(), 9);
    EXPECT_TRUE(gotoManager.link().isEmpty()); // cleared by the episode list
    // The counted item is the programme, 345, not the episode, 9.
    EXPECT_EQ(requestedItem(QStringLiteral("/50/99/Data_ViewCount_Podcast_Banner.asp")), QStringLiteral("345"));
}

TEST_F(GotoLinksTest, EventLinkLeavesTheIdForTheEventsTabOrClearsAtOnceWithoutOne)
{
    auto task = follow(QStringLiteral("goto:?screen=event&id=7"));
    EXPECT_TRUE(task.isReady());
    EXPECT_EQ(main.switches, QList<int>{0});
    EXPECT_EQ(gotoManager.id(), 7);
    EXPECT_EQ(notified, 1);

    // The events tab opens the event once its list has arrived.
    server.route(QStringLiteral("/50/09/GetInfo_VAVEvent.asp"),
                 fakes::FakeReply::json(R"({"VAV_Event":[{"eventID":7,"eventType":1,"title":"7"},{"eventID":8,"eventType":2,"title":"8"}]})"));
    show<RouteEvent>();
    ASSERT_TRUE(testing_support::waitUntil([&] {
        shell.settle(50);
        return top<RouteEventDetail>() != nullptr;
    }));
    ASSERT_EQ(mainNavigator()->routes().size(), 3);
    // The routes are the tab page, the events page and the event's detail, so index 1 is the
    // events page. The QPointer turns null once that page is deleted, which is checked further
    // down.
    QPointer<RouteEvent> events = qobject_cast<RouteEvent *>(qobject_cast<toolkit::PageRoute *>(mainNavigator()->routes().at(1))->page());
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->openedEventID(), 7);
    EXPECT_EQ(top<RouteEventDetail>()->eventModel().eventID, 7);
    EXPECT_TRUE(gotoManager.link().isEmpty());

    // While the events tab is shown, a further event link reaches it too. (This stand-in
    // page sits on the navigator the link returns to its first page: it takes the link on
    // its way out and is gone once its exit has ended.)
    back();
    // Calls goto_ directly because follow() would settle the shell, and the events page would be
    // gone before its openedEventID could be read.
    toolkit::fireAndForget(gotoManager.goto_(shell.tabPage(), ModelGotoLink::fromScheme(QStringLiteral("goto:?screen=event&id=8"))),
                           QStringLiteral("test"));
    ASSERT_FALSE(events.isNull());
    EXPECT_EQ(events->openedEventID(), 8);
    shell.settle();
    EXPECT_EQ(main.switches, QList<int>{0}); // already there
    EXPECT_TRUE(events.isNull());

    // Without an id there is nothing for the events page to open, so the target is cleared
    // although no such page is shown.
    toolkit::fireAndForget(follow(QStringLiteral("goto:?screen=event")), QStringLiteral("test"));
    EXPECT_TRUE(gotoManager.link().isEmpty());
}

TEST_F(GotoLinksTest, LinksThatLeadNowhereOnlyReturnToTheTabPage)
{
    toolkit::fireAndForget(mainNavigator()->pushNamed(QStringLiteral("/home")), QStringLiteral("test"));
    shell.settle();
    // The /home page pushed above is removed, leaving only the first route. The screen's name is
    // still recorded, but no tab is switched and no change is announced.
    toolkit::fireAndForget(follow(QStringLiteral("goto:?screen=home")), QStringLiteral("test"));
    EXPECT_EQ(UiShell::routeNames(mainNavigator()), QStringList{"/"});
    EXPECT_EQ(gotoManager.screen(), QStringLiteral("home"));
    EXPECT_TRUE(main.switches.isEmpty());
    EXPECT_EQ(notified, 0);

    // "x7" is not a number: the screen is recorded, yet the events tab is not selected.
    toolkit::fireAndForget(follow(QStringLiteral("goto:?screen=event&id=x7")), QStringLiteral("test"));
    EXPECT_EQ(gotoManager.screen(), QStringLiteral("event"));
    EXPECT_TRUE(main.switches.isEmpty());
    EXPECT_EQ(notified, 0);

    // A text that is no link acts on the target pending from before.
    ASSERT_TRUE(gotoManager.gotoParse(QStringLiteral("goto:?screen=settings&id=3")));
    toolkit::fireAndForget(follow(QStringLiteral("https://example.com/")), QStringLiteral("test"));
    EXPECT_EQ(gotoManager.screen(), QStringLiteral("settings"));
    EXPECT_EQ(gotoManager.id(), 3);
    EXPECT_TRUE(main.switches.isEmpty()); // the link's own type (none) switches nothing
    // The count covers gotoParse and the followed text together.
    EXPECT_EQ(notified, 1);
}

TEST_F(GotoLinksTest, AnyLinkLeavesSimpleModeWithANotice)
{
    fakes::FakeWindowManager window(platform::ScreenInfo{QRect(0, 0, 1920, 1080), 1.0});
    // The window size is static state, so the guard resets it even when an ASSERT leaves the test
    // early.
    const auto normalSize = qScopeGuard([] { DesktopWindowSize::resetForTesting(); });
    AppManager::isSimpleMode = true;
    DesktopWindowSize::setKDesktopWindowSize(window, true);
    ASSERT_EQ(window.size(), QSize(300, 450));
    int rebuilt = 0;
    QObject::connect(&settings, &AppSettingManager::changed, [&] { ++rebuilt; });
    // The screen name is unknown on purpose: leaving simple mode does not depend on the link
    // leading anywhere.
    toolkit::fireAndForget(follow(QStringLiteral("goto:?screen=nowhere")), QStringLiteral("test"));
    EXPECT_FALSE(AppManager::isSimpleMode);
    // The main screen gets its normal window back, and keeps it.
    EXPECT_EQ(window.size(), QSize(432, 768));
    EXPECT_EQ(DesktopWindowSize::kDesktopWindowSize(), QSize(432, 768));
    EXPECT_EQ(prefs.getBool(QStringLiteral("SimpleMode")), false);
    EXPECT_EQ(rebuilt, 1);
    // The notice is a modal route on the shell's root navigator, not on the main screen's, so
    // top() would not find it.
    auto *route = qobject_cast<toolkit::ModalRoute *>(shell.root->currentRoute());
    ASSERT_NE(route, nullptr);
    auto *dialog = qobject_cast<OnebuttonDialog *>(route->content());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel *>()->text(), GotoManager::kSimpleModeNotice);
}

TEST_F(GotoLinksTest, SettingsAndTipsLinksOpenTheirScreenWhichClearsTheTarget)
{
    main.selected = 4;
    auto settingsTask = follow(QStringLiteral("goto:?screen=settings&id=1"));
    ASSERT_NE(top<RoutePreferences>(), nullptr);
    EXPECT_TRUE(gotoManager.link().isEmpty());
    back();
    EXPECT_TRUE(settingsTask.isReady());

    server.route(QStringLiteral("/mobile/cs/GetInfo_CS_Tips.asp"),
                 fakes::FakeReply::json(R"({"VAV_Tips": [{"itemID": 4, "title": "A"}, {"itemID": 5, "title": "B"}]})"));
    // The list loads first and then opens tip 5 over itself, which is why the wait looks for the
    // tip page.
    auto tipsTask = follow(QStringLiteral("goto:?screen=cstips&id=5"));
    ASSERT_TRUE(testing_support::waitUntil([&] {
        shell.settle(50);
        return top<RouteOneTip>() != nullptr;
    }));
    EXPECT_EQ(top<RouteOneTip>()->tip().itemID, 5);
    EXPECT_EQ(gotoManager.id(), 5); // until the tip is closed
    EXPECT_EQ(requestedItem(QStringLiteral("/50/99/Data_ViewCount_Tips.asp")), QStringLiteral("5"));
    // The first step back closes the tip and uncovers the list, with the target now cleared; the
    // second closes the list and so ends the link's task.
    back();
    ASSERT_NE(top<RouteTipsList>(), nullptr);
    EXPECT_TRUE(gotoManager.link().isEmpty());
    back();
    EXPECT_TRUE(tipsTask.isReady());
    EXPECT_EQ(notified, 2);
}

} // namespace
