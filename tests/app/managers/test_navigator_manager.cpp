/*
 * Checks how NavigatorManager directs pushes, pops and links over a stack of attached navigators.
 * Each test attaches navigators built by the fixture, the first at the bottom and the latest on
 * top, then compares page names, the attach table and the log. Plain pushes go to the top and root
 * pushes to the bottom, while pops search downwards. A link is parsed into a path and a
 * RouteMessage, and a redirect in it waits for the next attach call, so the order of attaching and
 * pushing matters throughout.
 */
#include "app/managers/manager_navigator.h"
#include "app/navigation/route_message.h"
#include "testkit/fake_time.h"
#include "tests/support/test_helpers.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

using testing_support::LogCapture;
using testing_support::runTask;
using toolkit::Navigator;
using toolkit::NavigatorKey;
using toolkit::PageRoute;
using toolkit::Route;
using toolkit::RouteSettings;

namespace {

// Builds a page for whatever name it is given, so no test has to register routes. The closure
// keeps its own copy of the name, and the settings travel with the route so that stack() and the
// argument checks can read them back.
Route *pageFor(const RouteSettings &settings)
{
    return new PageRoute([name = settings.name] { return new QLabel(name); }, settings);
}

// A manager with plain navigators that know every name.
struct Fixture
{
    // Declared before the manager, so the virtual clock exists before the manager is constructed
    // and outlasts it.
    fakes::VirtualTime time;
    NavigatorManager manager;

    Fixture() { manager.resize(400, 600); }

    // Creates a navigator that starts with the single page "/" and by default puts it on top of
    // the attach table. The order of these calls in a test is therefore the order of the stack.
    Navigator *navigator(const QString &label, bool attach = true)
    {
        auto *navigator = new Navigator(Navigator::Options{NavigatorKey::create(label), pageFor, {}, QStringLiteral("/")}, &manager);
        navigator->setGeometry(0, 0, 400, 600);
        if (attach)
            manager.navigatorAttach(navigator->key());
        return navigator;
    }

    // Lists the page names from the bottom up, so a detail page opened over the first page reads
    // {"/", "/detail"}.
    static QStringList stack(const Navigator *navigator)
    {
        QStringList names;
        for (const Route *route : navigator->routes())
            names.append(route->settings().name);
        return names;
    }

    static Route *page(const QString &name) { return pageFor(RouteSettings{name, {}}); }
};

TEST(NavigatorManager, PopWalksDownFromTheTopToTheFirstNavigatorThatPops)
{
    Fixture f;
    Navigator *main = f.navigator(QStringLiteral("main"));
    // A navigator with one page has nothing to pop, and false hands the back action to the caller.
    EXPECT_FALSE(f.manager.pop()); // the bare tab page: the main screen handles the back action

    auto pushed = f.manager.push(Fixture::page(QStringLiteral("/screen")));
    EXPECT_TRUE(f.manager.pop());
    // Advancing by zero is enough: the push's task completes after the pop without any clock time
    // passing.
    f.time.advance(0);
    EXPECT_TRUE(pushed.isReady());
    EXPECT_EQ(Fixture::stack(main), QStringList{"/"});

    // The task is not awaited, because the page has to stay open until the pop further down
    // removes it.
    toolkit::fireAndForget(main->pushNamed(QStringLiteral("/home")), QStringLiteral("test"));
    Navigator *board = f.navigator(QStringLiteral("board"));
    LogCapture log;
    EXPECT_TRUE(f.manager.pop()); // the board shows only its list: the programme home goes
    EXPECT_EQ(Fixture::stack(main), QStringList{"/"});
    EXPECT_EQ(Fixture::stack(board), QStringList{"/"});
    // Both keys are in the log because the board is tried first and main only after the board
    // could not pop.
    EXPECT_TRUE(log.contains(QStringLiteral("navigator pop on ") + board->key().toString()));
    EXPECT_TRUE(log.contains(QStringLiteral("navigator pop on ") + main->key().toString()));
}

TEST(NavigatorManager, PushGoesToTheTopOrWithRootNavigatorToTheBottom)
{
    Fixture f;
    Navigator *main = f.navigator(QStringLiteral("main"));
    Navigator *board = f.navigator(QStringLiteral("board"));
    LogCapture log;
    toolkit::fireAndForget(f.manager.push(Fixture::page(QStringLiteral("/detail"))), QStringLiteral("test"));
    EXPECT_EQ(Fixture::stack(board), (QStringList{"/", "/detail"}));
    // The second argument selects the root navigator, so the page lands on main although the board
    // is on top.
    toolkit::fireAndForget(f.manager.push(Fixture::page(QStringLiteral("/screen")), true), QStringLiteral("test"));
    EXPECT_EQ(Fixture::stack(main), (QStringList{"/", "/screen"}));
    EXPECT_TRUE(log.contains(QStringLiteral("push to ") + board->key().toString()));
    EXPECT_TRUE(log.contains(QStringLiteral("push to root")));
    // Pushing to the root leaves the order of the table alone; the board is still the top entry.
    EXPECT_EQ(f.manager.getNavigetorKey(), board->key());
}

TEST(NavigatorManager, UnmountedEntriesAreDroppedFromTheTopAndALostNavigatorGetsNothing)
{
    Fixture f;
    Navigator *main = f.navigator(QStringLiteral("main"));
    Navigator *middle = f.navigator(QStringLiteral("middle"));
    Navigator *top = f.navigator(QStringLiteral("top"));
    // Copied while the navigator still exists, since the key is needed for the log check after the
    // deletion.
    const NavigatorKey topKey = top->key();
    delete top; // its tree went without its route being popped
    LogCapture log;
    toolkit::fireAndForget(f.manager.push(Fixture::page(QStringLiteral("/detail"))), QStringLiteral("test"));
    EXPECT_EQ(Fixture::stack(middle), (QStringList{"/", "/detail"}));
    // The push removed the dead top entry for good and left the two live ones in their order.
    EXPECT_EQ(f.manager.attachTable(), (QList<NavigatorKey>{main->key(), middle->key()}));
    EXPECT_TRUE(log.contains(QStringLiteral("push to ") + topKey.toString())); // names the entry it started from
}

TEST(NavigatorManager, ALostOrMissingNavigatorGetsNothing)
{
    Fixture f;
    Navigator *only = f.navigator(QStringLiteral("only"));
    delete only;
    LogCapture log;
    auto lost = f.manager.push(Fixture::page(QStringLiteral("/x")));
    // A push with no live target must complete at once; a caller awaiting it would otherwise hang.
    ASSERT_TRUE(lost.isReady());
    // The result is an invalid value, which tells the caller that no page returned anything.
    EXPECT_FALSE(runTask(std::move(lost)).isValid());
    EXPECT_TRUE(log.contains(QStringLiteral("navigator lost")));

    // The last entry stays in the table even though its navigator is gone, so it has to be
    // detached by hand to reach the empty state. constFirst() relies on that entry being there.
    f.manager.navigatorDetach(f.manager.attachTable().constFirst());
    // No entry at all: a clean refusal instead of a failure.
    auto none = f.manager.push(Fixture::page(QStringLiteral("/x")));
    EXPECT_TRUE(none.isReady());
    EXPECT_FALSE(f.manager.pop());
    f.manager.returnToFirstNavigator();
    EXPECT_FALSE(f.manager.getNavigetorKey().has_value());
    auto chain = f.manager.pushNamed(QStringLiteral("/home?programID=1"));
    EXPECT_TRUE(chain.isReady());
}

TEST(NavigatorManager, ReturnToFirstNavigatorLeavesTheMainNavigatorOnItsFirstPage)
{
    Fixture f;
    Navigator *main = f.navigator(QStringLiteral("main"));
    toolkit::fireAndForget(main->pushNamed(QStringLiteral("/home")), QStringLiteral("test"));
    toolkit::fireAndForget(main->pushNamed(QStringLiteral("/more")), QStringLiteral("test"));
    f.navigator(QStringLiteral("board"));
    f.navigator(QStringLiteral("other"));
    // Two things are undone in one call: the entries above main leave the table, and main's own
    // pages /home and /more are popped.
    f.manager.returnToFirstNavigator();
    EXPECT_EQ(f.manager.attachTable(), QList<NavigatorKey>{main->key()});
    EXPECT_EQ(Fixture::stack(main), QStringList{"/"});
}

TEST(NavigatorManager, RouteParseReadsTheMessageFromTheQuery)
{
    struct Case
    {
        QString link;
        QString path;
        RouteMessage expected;
    };
    // Serves both for a link without a query and for programID=abc, where text that is not a
    // number leaves the default in place.
    RouteMessage defaults;
    RouteMessage full;
    full.programID = 12;
    full.boardID = 34;
    full.programHomeTap = 2;
    full.radioPlay = true;
    full.toRadioLive = false;
    // Neither the text "no" in the first long link nor the missing key in the second turns this
    // off.
    full.toRadioStart = true;
    // The quotation marks belong to the parsed value; routeParse does not strip them. The plain
    // link and the one with %22 and %2F must give the same text.
    full.redirect = QStringLiteral("\"/programHomePhoto\"");
    RouteMessage spaced;
    // A plus sign in the query stands for a space and %2B for a real plus, so a+b%2Bc becomes "a
    // b+c".
    spaced.redirect = QStringLiteral("a b+c");
    RouteMessage strict; // only the exact texts count
    // Case matters: TRUE does not switch radioPlay on, and False does not switch toRadioLive off.
    strict.radioPlay = false;
    strict.toRadioLive = true;
    strict.toRadioStart = true;
    const QList<Case> cases{
        {QStringLiteral("/home"), QStringLiteral("/home"), defaults},
        {QStringLiteral("/home?programID=abc"), QStringLiteral("/home"), defaults},
        {QStringLiteral("/home?programID=12&boardID=34&programHomeTap=2&radioPlay=true&toRadioLive=false&toRadioStart=no"
                        "&redirect=\"/programHomePhoto\""),
         QStringLiteral("/home"), full},
        {QStringLiteral("/home?programID=12&boardID=34&programHomeTap=2&radioPlay=true&toRadioLive=false"
                        "&redirect=%22%2FprogramHomePhoto%22"),
         QStringLiteral("/home"), full},
        {QStringLiteral("/home?redirect=a+b%2Bc"), QStringLiteral("/home"), spaced},
        {QStringLiteral("/home?radioPlay=TRUE&toRadioLive=False&toRadioStart="), QStringLiteral("/home"), strict},
        {QStringLiteral("?programID=5"), QString(), [] {
             // A link that begins with the question mark has an empty path, yet its query is still
             // read.
             RouteMessage m;
             m.programID = 5;
             return m;
         }()},
    };
    for (const Case &c : cases) {
        const auto parsed = NavigatorManager::routeParse(c.link);
        EXPECT_EQ(parsed.path, c.path) << qPrintable(c.link);
        EXPECT_EQ(parsed.message, c.expected) << qPrintable(c.link) << " -> " << qPrintable(parsed.message.toString());
    }
}

TEST(NavigatorManager, RedirectChainPushesIntoTheNavigatorThatAttachesNext)
{
    Fixture f;
    Navigator *main = f.navigator(QStringLiteral("main"));
    LogCapture log;
    const QString link = QStringLiteral("/home?programID=77&boardID=501&redirect=\"/programHomePhoto\"");
    auto chain = f.manager.pushNamed(link);
    EXPECT_TRUE(log.contains(QStringLiteral("navigated ") + link));
    // The first page of the chain is pushed during the call itself; only the redirect has to wait.
    ASSERT_EQ(Fixture::stack(main), (QStringList{"/", "/home"}));
    // The parsed message travels as the route's arguments, which is how the page learns its
    // programme and board.
    const auto home = main->currentRoute()->settings().arguments.value<RouteMessage>();
    EXPECT_EQ(home.programID, 77);
    EXPECT_EQ(home.boardID, 501);
    EXPECT_FALSE(chain.isReady()); // waits for the board the programme home builds

    // Attaching the board resumes the chain, which pushes into the new top navigator. The
    // quotation marks around the redirect are gone from the page name by then.
    Navigator *board = f.navigator(QStringLiteral("board"));
    ASSERT_TRUE(chain.isReady());
    ASSERT_EQ(Fixture::stack(board), (QStringList{"/", "/programHomePhoto"}));
    const auto photo = board->currentRoute()->settings().arguments.value<RouteMessage>();
    // The redirect text held no numbers of its own; both ids were carried over from the first
    // link.
    EXPECT_EQ(photo.programID, 77);
    EXPECT_EQ(photo.boardID, 501);
    // The redirect is cleared on the way, otherwise the photo page would carry a further step for
    // the chain.
    EXPECT_EQ(photo.redirect, QString());

    // With no path there is no page to push, so the task is complete at once and the board keeps
    // its two pages.
    auto empty = f.manager.pushNamed(QStringLiteral("?programID=1"));
    EXPECT_TRUE(empty.isReady());
    EXPECT_EQ(Fixture::stack(board).size(), 2);
}

TEST(NavigatorManager, AnAttachOfAKnownKeyReleasesEveryWaitingChainInOrder)
{
    Fixture f;
    Navigator *main = f.navigator(QStringLiteral("main"));
    auto first = f.manager.pushNamed(QStringLiteral("/a?redirect=/b"));
    // The redirect is encoded so that its own query stays inside the value: it decodes to
    // /d?redirect=/e, a chain of three pages.
    auto second = f.manager.pushNamed(QStringLiteral("/c?redirect=%2Fd%3Fredirect%3D%2Fe"));
    EXPECT_FALSE(first.isReady());
    LogCapture log;
    // Attaching a known key adds no second entry but still wakes the waiting chains.
    f.manager.navigatorAttach(main->key());
    EXPECT_TRUE(log.contains(QStringLiteral("Navigator already Attached")));
    EXPECT_EQ(f.manager.attachTable().size(), 1);
    EXPECT_TRUE(first.isReady());
    EXPECT_FALSE(second.isReady()); // its redirect carries a further redirect
    // /a and /c were pushed by the calls themselves; the attach then adds /b and /d in the order
    // in which the chains began to wait.
    EXPECT_EQ(Fixture::stack(main), (QStringList{"/", "/a", "/c", "/b", "/d"}));
    // Each attach moves a chain on by one redirect, so /e needs this second one.
    f.manager.navigatorAttach(main->key());
    EXPECT_TRUE(second.isReady());
    EXPECT_EQ(Fixture::stack(main).constLast(), QStringLiteral("/e"));
}

TEST(NavigatorManager, DetachRemovesTheKeyWhereverItStands)
{
    Fixture f;
    Navigator *main = f.navigator(QStringLiteral("main"));
    Navigator *board = f.navigator(QStringLiteral("board"));
    Navigator *other = f.navigator(QStringLiteral("other"));
    LogCapture log;
    // The board stands in the middle, so this checks that detaching finds the key itself and does
    // not simply remove the top entry.
    f.manager.navigatorDetach(board->key());
    EXPECT_EQ(f.manager.attachTable(), (QList<NavigatorKey>{main->key(), other->key()}));
    EXPECT_TRUE(log.contains(QStringLiteral("navigator Detached ") + board->key().toString()));
}

} // namespace
