// The keyboard's focus on every stop of a page: Tab through the page, in an active window as
// on the listener's desktop, and each stop the focus lands on (rows, tiles, tabs, buttons,
// fields) draws the theme's ring whole, inside the window. The ratio is the window's own: 1 in
// the ordinary run, 2 in the run under QT_SCALE_FACTOR=2 (tests/CMakeLists.txt).
#include "app/managers/manager_auth.h"
#include "app/managers/manager_station.h"
#include "app/managers/sign_in_service.h"
#include "app/routes/route_all_menu.h"
#include "app/routes/route_all_menu_blocked_user.h"
#include "app/routes/route_cs_center.h"
#include "app/routes/route_faq.h"
#include "app/routes/route_my.h"
#include "app/routes/route_one_to_one_list.h"
#include "app/routes/route_preferences.h"
#include "app/routes/route_program_list.h"
#include "app/routes/route_regions.h"
#include "app/routes/route_tips_list.h"
#include "app/widgets/controls/focus_ring.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/expandable_row.h"
#include "testkit/fake_http_server.h"
#include "tests/app/routes/fake_server_state.h"
#include "tests/app/routes/ui_shell.h"
#include "tests/app/widgets/focus_marks.h"
#include "tests/support/fake_sign_in.h"
#include "tests/support/reachability.h"
#include "tests/support/test_helpers.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using testing_support::UiShell;

namespace {

// A page of the main screen's navigator against a fake server answering at once, in an active
// window of a size.
class FocusStops
{
public:
    explicit FocusStops(QSize size)
        : shell(size)
    {
        AuthManager::setUserNo(10001);
        signIn.signedIn = true;
        testing_support::runTask(shell.manager.providers().stationManager().initialize());
        serve("/mobile/cs/GetInfo_CS_Faq.asp", R"({"CS_FAQ": [{"itemID": 1, "question": "질문 1", "answer": "답변 1"},
            {"itemID": 2, "question": "질문 2", "answer": "답변 2"}, {"itemID": 3, "question": "질문 3", "answer": "답변 3"}]})");
        serve("/mobile/cs/GetInfo_CS.asp", R"({"My_CS_List": [
            {"itemID": 1, "csStatus": 1, "title": "첫 문의", "question": "본문", "answer": "안내"},
            {"itemID": 2, "csStatus": 0, "title": "둘째 문의", "question": "본문", "answer": ""},
            {"itemID": 3, "csStatus": 0, "title": "셋째 문의", "question": "본문", "answer": ""}]})");
        serve("/mobile/cs/GetInfo_CS_Tips.asp", R"({"VAV_Tips": [{"itemID": 4, "title": "첫 팁"}, {"itemID": 5, "title": "둘째 팁"}]})");
        shell.manager.show();
        shell.manager.activateWindow();
    }
    ~FocusStops()
    {
        shell.manager.returnToFirstNavigator();
        shell.settle();
    }

    void serve(const char *path, const char *json) { state.server.route(QString::fromLatin1(path), fakes::FakeReply::json(json)); }
    template<typename Screen>
    void open()
    {
        toolkit::AppContext services = shell.manager.appContext();
        services.provide<SignInService>(&signIn);
        toolkit::fireAndForget(shell.main->navigator()->push(new toolkit::PageRoute([services] { return new Screen(services); })),
                               QStringLiteral("test"));
        shell.settle();
    }
    template<typename Screen>
    Screen *top() const
    {
        auto *route = qobject_cast<toolkit::PageRoute *>(shell.main->navigator()->currentRoute());
        return route ? qobject_cast<Screen *>(route->page()) : nullptr;
    }
    // Waits, virtual time standing still, until done; then lets the page settle.
    bool arrives(const std::function<bool()> &done)
    {
        const bool arrived = testing_support::waitUntil(done);
        shell.settle(1000);
        return arrived;
    }

    testing_support::FakeServerState state;
    testing_support::FakeSignIn signIn;
    UiShell shell;
};

struct Page
{
    const char *name;
    // Opens the page and answers once it stands loaded.
    std::function<bool(FocusStops &)> open;
    // How many stops it has at least.
    qsizetype leastStops = 2;
};

} // namespace

// Each page at both window sizes: Tab from the page's first stop round to it again. Every stop
// is ringed, the ring lies inside the window around the stop's part in view (a stop of a list
// is brought into view), and it is drawn whole: its colour on all four sides.
TEST(FocusStopsTest, EveryStopOfEveryPageDrawsTheRingWholeInsideTheWindow)
{
    focus_marks::installAppFocusLook();
    const Page pages[] = {
        {"customer centre",
         [](FocusStops &s) {
             s.open<RouteCSCenter>();
             return s.top<RouteCSCenter>() != nullptr;
         }},
        {"1:1 questions",
         [](FocusStops &s) {
             s.open<RouteOneToOneList>();
             return s.arrives([&] { return s.top<RouteOneToOneList>() && s.top<RouteOneToOneList>()->rows().size() == 3; });
         }},
        {"FAQ",
         [](FocusStops &s) {
             s.open<RouteFaq>();
             return s.arrives([&] { return s.top<RouteFaq>() && s.top<RouteFaq>()->rows().size() == 3; });
         }},
        {"tips",
         [](FocusStops &s) {
             s.open<RouteTipsList>();
             return s.arrives([&] { return s.top<RouteTipsList>() && s.top<RouteTipsList>()->rows().size() == 2; });
         }},
        {"preferences",
         [](FocusStops &s) {
             s.open<RoutePreferences>();
             return s.top<RoutePreferences>() != nullptr;
         }},
        {"all menu",
         [](FocusStops &s) {
             s.open<RouteAllMenu>();
             return s.top<RouteAllMenu>() != nullptr;
         }},
        {"regions",
         [](FocusStops &s) {
             s.open<RouteRegions>();
             return s.top<RouteRegions>() != nullptr;
         }},
        {"blocked listeners",
         [](FocusStops &s) {
             s.open<RouteAllMenuBlockedUser>();
             return s.top<RouteAllMenuBlockedUser>() != nullptr;
         }},
        {"programme schedule",
         [](FocusStops &s) {
             s.open<RouteProgramList>();
             return s.top<RouteProgramList>() != nullptr;
         },
         0},
        {"my page",
         [](FocusStops &s) {
             s.open<RouteMy>();
             return s.top<RouteMy>() != nullptr;
         }},
        {"programme home",
         [](FocusStops &s) {
             toolkit::fireAndForget(s.shell.manager.pushNamed(QStringLiteral("/home?programID=3")), QStringLiteral("test"));
             s.shell.settle(1500);
             return UiShell::routeNames(s.shell.main->navigator()).endsWith(QStringLiteral("/home"));
         }},
    };
    for (const QSize size : {QSize(432, 768), QSize(360, 640)}) {
        for (const Page &page : pages) {
            SCOPED_TRACE(std::string(page.name) + " at " + std::to_string(size.height()));
            FocusStops screen(size);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&screen.shell.manager));
            ASSERT_TRUE(page.open(screen));
            QWidget *window = &screen.shell.manager;
            QList<QWidget *> stops;
            for (int press = 0; press < 60; ++press) {
                QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
                screen.shell.settle();
                // A page without a stop leaves the focus nowhere.
                QWidget *focused = QApplication::focusWidget();
                if (!focused || stops.contains(focused))
                    break;
                stops.append(focused);
                const std::string stop = reachability::describe(focused).toStdString();
                EXPECT_EQ(FocusRing::ringed(), focused) << stop;
                QWidget *ring = FocusRing::ringView();
                if (!ring)
                    continue;
                const QRect box(ring->mapTo(window, QPoint(0, 0)), ring->size());
                EXPECT_TRUE(window->rect().contains(box)) << stop;
                // The stop's part in view, cut by what holds it and by the window.
                QRect shown(focused->mapTo(window, QPoint(0, 0)), focused->size());
                for (QWidget *holder = focused->parentWidget(); holder && holder != window; holder = holder->parentWidget())
                    shown &= QRect(holder->mapTo(window, QPoint(0, 0)), holder->size());
                shown &= window->rect();
                EXPECT_FALSE(shown.isEmpty()) << stop << " is out of view";
                EXPECT_TRUE(box.contains(shown)) << stop;
                EXPECT_TRUE(focus_marks::ringDrawnIn(window->grab().toImage(), box))
                    << stop << " " << UiShell::saveGrab(window, QStringLiteral("focus_%1").arg(stops.size())).toStdString();
            }
            EXPECT_GE(stops.size(), page.leastStops);
        }
    }
}
