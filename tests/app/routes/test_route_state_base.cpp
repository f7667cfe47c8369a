/*
 * Checks what a screen hears about its own route: which events and messages reach it, in what
 * order, and from which navigator. Probe screens write what they receive into a list owned by the
 * test, which pushes them through RoziziNavigator, the shell's manager or a navigator directly.
 * Pushes are coroutines started with fireAndForget, so a test calls settle() to let queued work
 * run before it reads the results. Expectations placed before a settle() state what has to happen
 * synchronously. Completers stand for slow work, and the test completes them at a moment of its
 * choosing.
 */
#include "app/navigation/route_state_base.h"
#include "app/navigation/route_wrong_page.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/navigation/rozizi_navigator_state.h"
#include "app/routes/route_async_state_base.h"
#include "app/routes/route_program_home.h"
#include "app/widgets/boards/board_entry_route.h"
#include "app/widgets/boards/program_home_board.h"
#include "tests/app/routes/ui_shell.h"
#include "tests/support/test_helpers.h"
#include "toolkit/completer.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

using testing_support::LogCapture;
using testing_support::UiShell;

namespace {

// Records what the base tells it.
class ProbeScreen : public RouteStateBase
{
public:
    explicit ProbeScreen(QStringList *events, QString name)
        : m_events(events)
        , m_name(std::move(name))
    {
        // Passing this installs the layout on the screen, which then owns it, so no pointer is
        // kept.
        new QVBoxLayout(this);
    }
    void didPush() override { record(QStringLiteral("didPush")); }
    void didPopNext() override { record(QStringLiteral("didPopNext")); }
    void didPop() override { record(QStringLiteral("didPop")); }
    QCoro::Task<void> onReceiveRouteMessage(RouteMessage message) override
    {
        record(QStringLiteral("message ") + QString::number(message.programID));
        co_return;
    }
    using RouteStateBase::didChangeDependencies;

private:
    // The name goes in front so that several screens can share one list and a test can check the
    // order across them, as with "below didPopNext" before "moving didPopNext".
    void record(const QString &event) { m_events->append(m_name + QLatin1Char(' ') + event); }
    QStringList *m_events;
    QString m_name;
};

// Waits, on its second (awaited) message, for the test to open the gate.
class AsyncProbe : public RouteAsyncStateBase
{
public:
    // The gate is taken by value, yet the test completes its own copy and the wait in here ends:
    // copies of a Completer share one state. With fail set, the second message throws once the
    // gate opens.
    explicit AsyncProbe(toolkit::Completer<void> gate, bool fail = false)
        : m_gate(std::move(gate))
        , m_fail(fail)
    {
    }
    int messages = 0;
    QCoro::Task<void> onReceiveRouteMessage(RouteMessage message) override
    {
        ++messages;
        // The first message returns without waiting; the second suspends here and so holds the
        // screen back from being prepared. After a push with a message and a settle(), messages is
        // 2 while isPrepared() is still false.
        if (messages == 2) {
            co_await m_gate;
            // Thrown after the wait, so the error leaves through the awaited message and the base
            // has to deal with it.
            if (m_fail)
                throw std::runtime_error("no programme");
        }
    }

protected:
    QWidget *asyncBuild() override { return new QLabel(QStringLiteral("content")); }

private:
    toolkit::Completer<void> m_gate;
    bool m_fail;
};

// The content an async screen draws once prepared; a plain screen has none to give.
template<typename Base>
class WithContent : public Base
{
};
// This specialisation supplies asyncBuild for the async base, so FetchingScreen can be written
// once and used with both bases.
template<>
class WithContent<RouteAsyncStateBase> : public RouteAsyncStateBase
{
protected:
    QWidget *asyncBuild() override { return new QLabel(QStringLiteral("content")); }
};

// Fetches on each message it receives and shows what arrives, unless the screen went
// meanwhile; notes the outcome in the test's list (never in the screen).
template<typename Base>
class FetchingScreen : public WithContent<Base>
{
public:
    FetchingScreen(toolkit::Completer<QString> fetch, QStringList *outcomes)
        : m_fetch(std::move(fetch))
        , m_outcomes(outcomes)
        , m_label(new QLabel(this))
    {
    }
    QString shown() const { return m_label->text(); }

    QCoro::Task<void> onReceiveRouteMessage(RouteMessage message) override
    {
        Q_UNUSED(message);
        // What is needed after the wait is copied into locals first: the coroutine's frame
        // outlives a popped screen, but the screen's members do not. The this-> is required
        // because the base depends on the template parameter, and a bare name would not be looked
        // up there.
        auto alive = this->lifeGuard();
        QStringList *outcomes = m_outcomes;
        // Awaiting a local copy keeps the wait independent of m_fetch, which is destroyed together
        // with the screen.
        toolkit::Completer<QString> fetch = m_fetch;
        const QString text = co_await fetch;
        // The guard is tested before a member is touched. This path uses the local outcomes
        // pointer, since reading m_outcomes would already reach into a deleted screen.
        if (!alive) {
            outcomes->append(QStringLiteral("gone"));
            co_return;
        }
        m_label->setText(text);
        m_outcomes->append(QStringLiteral("shown"));
    }

private:
    toolkit::Completer<QString> m_fetch;
    QStringList *m_outcomes;
    QLabel *m_label;
};

// Wraps a builder in a route named /probe. The argument is what the screen gets as its message;
// left out, it is an invalid QVariant and no message is delivered.
toolkit::Route *pageOf(std::function<QWidget *()> builder, QVariant argument = {})
{
    return new toolkit::PageRoute(std::move(builder), toolkit::RouteSettings{QStringLiteral("/probe"), std::move(argument)});
}

using testing_support::messageFor;

TEST(RouteStateBase, TheMainNavigatorAttachesAfterItsFirstFrame)
{
    UiShell shell;
    EXPECT_EQ(shell.manager.attachTable(), QList<toolkit::NavigatorKey>{shell.main->navigatorKey()});
    // With true the lookup goes out to the root navigator; without it, a context on the tab page
    // yields the main navigator.
    EXPECT_EQ(RoziziNavigator::getRootNavigatorContext(shell.tabPage(), true), shell.root);
    EXPECT_EQ(RoziziNavigator::getRootNavigatorContext(shell.tabPage()), shell.main->navigator());
    EXPECT_EQ(RoziziNavigator::findNavigetorKey(shell.tabPage()), shell.main->navigatorKey());
    EXPECT_EQ(RoziziNavigator::of(shell.main), nullptr); // no nested navigator holds the main one
}

TEST(RouteStateBase, MessagesArriveAfterTheStartAndOnlyWhenTheRouteCarriesOne)
{
    UiShell shell;
    QStringList events;
    ProbeScreen *with = nullptr;
    toolkit::fireAndForget(RoziziNavigator::push(shell.tabPage(), pageOf([&] { return with = new ProbeScreen(&events, QStringLiteral("with")); }, messageFor(5))), QStringLiteral("test"));
    EXPECT_TRUE(events.isEmpty()); // nothing inside the push itself
    shell.settle();
    EXPECT_EQ(events, (QStringList{"with didPush", "with message 5"}));

    events.clear();
    toolkit::fireAndForget(RoziziNavigator::push(shell.tabPage(), pageOf([&] { return new ProbeScreen(&events, QStringLiteral("without")); })), QStringLiteral("test"));
    shell.settle();
    EXPECT_EQ(events, QStringList{"without didPush"});

    // This gate is not opened. The route carries no message, so nothing waits on the gate and the
    // screen becomes prepared with messages still at 0.
    toolkit::Completer<void> open;
    AsyncProbe *async = nullptr;
    toolkit::fireAndForget(RoziziNavigator::push(shell.tabPage(), pageOf([&] { return async = new AsyncProbe(open); })), QStringLiteral("test"));
    // The probe is used right after the push with no settle() between, so the builder has to run
    // during the push. Until it is prepared, the screen asks for no room.
    EXPECT_EQ(async->sizeHint(), QSize(0, 0));
    shell.time.advance(0); // one pass through the event loop
    EXPECT_TRUE(async->isPrepared());
    EXPECT_EQ(async->messages, 0);
    ASSERT_NE(async->content(), nullptr);
}

TEST(RouteStateBase, AnAsyncScreenDrawsOnlyAfterItsSecondAwaitedMessage)
{
    UiShell shell;
    toolkit::Completer<void> gate;
    AsyncProbe *async = nullptr;
    toolkit::fireAndForget(RoziziNavigator::push(shell.tabPage(), pageOf([&] { return async = new AsyncProbe(gate); }, messageFor(9))), QStringLiteral("test"));
    shell.settle();
    EXPECT_EQ(async->messages, 2);
    EXPECT_FALSE(async->isPrepared());
    EXPECT_EQ(async->content(), nullptr);
    // Completing the gate resumes the waiting message at once, so the screen is prepared and its
    // content built by the next line, without a settle().
    gate.complete();
    EXPECT_TRUE(async->isPrepared());
    EXPECT_NE(async->content(), nullptr);

    toolkit::Completer<void> failing;
    AsyncProbe *broken = nullptr;
    toolkit::fireAndForget(RoziziNavigator::push(shell.tabPage(), pageOf([&] { return broken = new AsyncProbe(failing, true); }, messageFor(9))), QStringLiteral("test"));
    shell.settle();
    // Started after the push has settled, so the captured lines come from the failure and not from
    // opening the page.
    LogCapture log;
    failing.complete();
    EXPECT_FALSE(broken->isPrepared()); // the placeholder stays
    EXPECT_EQ(broken->content(), nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("no programme")));
}

// Pushes a screen that waits for a fetch, pops it if asked, then completes the fetch and compares
// what the waiting messages noted. The messages argument is the number of deliveries the screen's
// base makes: 1 for RouteStateBase, 2 for RouteAsyncStateBase.
template<typename Screen>
void checkFetchOutlivingItsScreen(bool popped, int messages)
{
    SCOPED_TRACE(popped ? "popped mid-fetch" : "still shown");
    UiShell shell;
    toolkit::Completer<QString> fetch;
    QStringList outcomes;
    // A QPointer turns null when its object is deleted, which lets the popped case prove that the
    // screen is gone before the fetch ends.
    QPointer<Screen> screen;
    toolkit::fireAndForget(RoziziNavigator::push(shell.tabPage(), pageOf([&] { return screen = new Screen(fetch, &outcomes); }, messageFor(1))),
                           QStringLiteral("test"));
    shell.settle();
    ASSERT_FALSE(screen.isNull());
    if (popped) {
        EXPECT_TRUE(shell.manager.pop());
        shell.settle();
        EXPECT_TRUE(screen.isNull());
    }
    fetch.complete(QStringLiteral("programme 1"));
    shell.settle();
    // Builds a list of that many equal entries: popped with 2 messages gives {"gone", "gone"}.
    // Both waits hang on the same completer and end with the one complete() call.
    EXPECT_EQ(outcomes, QStringList(messages, popped ? QStringLiteral("gone") : QStringLiteral("shown")));
    if (!popped) {
        EXPECT_EQ(screen->shown(), QStringLiteral("programme 1"));
    }
}

TEST(RouteStateBase, AScreenPoppedMidFetchIsNotTouchedWhenTheFetchEnds)
{
    for (const bool popped : {true, false}) {
        checkFetchOutlivingItsScreen<FetchingScreen<RouteStateBase>>(popped, 1);
        // An async screen receives its message twice; its content is never built once it went.
        checkFetchOutlivingItsScreen<FetchingScreen<RouteAsyncStateBase>>(popped, 2);
    }
}

TEST(RouteStateBase, RouteEventsReachOnlyScreensOfTheSameNavigator)
{
    UiShell shell;
    QStringList events;
    ProbeScreen *below = nullptr;
    toolkit::fireAndForget(RoziziNavigator::push(shell.tabPage(), pageOf([&] { return below = new ProbeScreen(&events, QStringLiteral("below")); })), QStringLiteral("test"));
    shell.settle();

    // A second screen in the same route moves between parents: one didPush all the same.
    auto *holder = new QWidget(below);
    // Created without a parent and given one afterwards, so the screen can find its route only
    // through a change of parent, not at construction.
    auto *moving = new ProbeScreen(&events, QStringLiteral("moving"));
    moving->setParent(below);
    shell.settle();
    moving->setParent(holder);
    // Called by hand on top of the parent changes, to show that looking up the same route again
    // does not announce the push a second time.
    moving->didChangeDependencies();
    shell.settle();
    EXPECT_EQ(events.count(QStringLiteral("moving didPush")), 1);

    // A programme home above, with a board navigator holding its own screen.
    toolkit::fireAndForget(shell.manager.pushNamed(QStringLiteral("/home?programID=3")), QStringLiteral("test"));
    shell.settle();
    auto *home = qobject_cast<RouteProgramHome *>(shell.main->findChildren<RouteProgramHome *>().value(0));
    ASSERT_NE(home, nullptr);
    ProgramHomeBoard *board = home->board(0);
    ASSERT_NE(board, nullptr);
    // A label inside the board's current page serves as the context, so the lookup starts within
    // the board and the photo goes on the board's navigator rather than the main one.
    toolkit::fireAndForget(RoziziNavigator::pushNamed(board->navigatorState()->navigator()->currentRoute()->host()->findChild<QLabel *>(),
                                                      QStringLiteral("/programHomePhoto?boardID=8")),
                           QStringLiteral("test"));
    shell.settle();
    auto *photo = board->findChild<BoardEntryRoute *>();
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->boardID(), 8);
    // Cleared after the pushes, so that what follows shows the effect of the pops alone.
    events.clear();

    // The board's photo goes: nothing reaches the screens of the main navigator.
    EXPECT_TRUE(shell.manager.pop());
    shell.settle();
    EXPECT_TRUE(events.isEmpty());

    // The programme home goes: the screen below hears it, the board leaves the table.
    EXPECT_EQ(shell.manager.attachTable().size(), 2);
    EXPECT_TRUE(shell.manager.pop());
    // Read without a settle(), as didPopNext is delivered during the pop. Both screens lie in the
    // uncovered route and hear it in the order in which they joined it.
    EXPECT_EQ(events, (QStringList{"below didPopNext", "moving didPopNext"}));
    EXPECT_EQ(shell.manager.attachTable().size(), 1);

    events.clear();
    RoziziNavigator::pop(below);
    EXPECT_EQ(events, (QStringList{"below didPop", "moving didPop"}));
}

TEST(RouteStateBase, APageOfTheRootNavigatorHearsNoRouteEvents)
{
    UiShell shell;
    QStringList events;
    ProbeScreen *onRoot = nullptr;
    // Pushed straight on the root navigator, past RoziziNavigator. The message still arrives
    // because it travels with the route, while the push event does not, as the screen has
    // subscribed to no navigator.
    toolkit::fireAndForget(shell.root->push(pageOf([&] { return onRoot = new ProbeScreen(&events, QStringLiteral("onRoot")); }, messageFor(4))), QStringLiteral("test"));
    shell.settle();
    EXPECT_TRUE(events.contains(QStringLiteral("onRoot message 4")));
    EXPECT_FALSE(events.contains(QStringLiteral("onRoot didPush")));
    shell.root->pop();
    EXPECT_FALSE(events.contains(QStringLiteral("onRoot didPop")));
    // Read before another settle(), while the plain pointer still leads to a live screen: a popped
    // screen is deleted once the event loop runs.
    EXPECT_EQ(onRoot->subscribedNavigator(), nullptr);
}

TEST(RoziziNavigator, UnknownNamesShowTheWrongPageAndFlagsHandOverToTheManager)
{
    UiShell shell;
    LogCapture log;
    toolkit::fireAndForget(RoziziNavigator::pushNamed(shell.tabPage(), QStringLiteral("/nowhere?programID=1")), QStringLiteral("test"));
    EXPECT_TRUE(log.contains(QStringLiteral("navigated /nowhere?programID=1")));
    EXPECT_TRUE(log.contains(QStringLiteral("RouteSettings(\"/nowhere\", RouteMessage{")));
    shell.settle();
    auto *wrong = shell.main->findChild<RouteWrongPage *>();
    ASSERT_NE(wrong, nullptr);
    EXPECT_TRUE(wrong->findChild<QLabel *>()->text().startsWith(QStringLiteral("잘못된 링크로 접근하였습니다.")));

    // A programme home's board on top: a flag (even false) lets the manager choose.
    toolkit::fireAndForget(shell.manager.pushNamed(QStringLiteral("/home?programID=3")), QStringLiteral("test"));
    shell.settle();
    auto *home = shell.main->findChildren<RouteProgramHome *>().value(0);
    toolkit::Navigator *board = home->board(0)->navigatorState()->navigator();
    // The context lies on the main navigator, yet with false the route lands on the board's
    // navigator, the one on top.
    toolkit::fireAndForget(RoziziNavigator::push(shell.tabPage(), new toolkit::PageRoute([] { return new QLabel; }, {QStringLiteral("/top"), {}}), false), QStringLiteral("test"));
    EXPECT_EQ(UiShell::routeNames(board).constLast(), QStringLiteral("/top"));
    // With true the route lands on the main navigator, although the board is still on top.
    toolkit::fireAndForget(RoziziNavigator::push(home, new toolkit::PageRoute([] { return new QLabel; }, {QStringLiteral("/main"), {}}), true), QStringLiteral("test"));
    EXPECT_EQ(UiShell::routeNames(shell.main->navigator()).constLast(), QStringLiteral("/main"));

    // Without a flag the route goes on the navigator that holds the context, even one that
    // is not attached.
    shell.manager.navigatorDetach(home->board(0)->navigatorState()->navigatorKey());
    log.clear();
    // The board's navigator is out of the table by now, so the log reports -1, yet the route still
    // opens on it.
    toolkit::fireAndForget(RoziziNavigator::push(board->currentRoute()->host(), new toolkit::PageRoute([] { return new QLabel; }, {QStringLiteral("/own"), {}})), QStringLiteral("test"));
    EXPECT_EQ(UiShell::routeNames(board).constLast(), QStringLiteral("/own"));
    EXPECT_TRUE(log.contains(QStringLiteral("can't find navigator2 : -1")));
}

TEST(RoziziNavigator, RedirectChainOpensThePhotoInsideTheProgrammeHomesBoard)
{
    UiShell shell;
    // One link feeds two pages: programID=77 is for the home, and boardID=501 goes along the
    // redirect to the photo, which opens inside the board and leaves the main navigator at two
    // routes.
    toolkit::fireAndForget(shell.manager.pushNamed(QStringLiteral("/home?programID=77&boardID=501&redirect=\"/programHomePhoto\"")), QStringLiteral("test"));
    shell.settle();
    ASSERT_EQ(UiShell::routeNames(shell.main->navigator()), (QStringList{"/", "/home"}));
    auto *home = shell.main->findChildren<RouteProgramHome *>().value(0);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->programID(), 77);
    ProgramHomeBoard *board = home->board(0);
    ASSERT_EQ(shell.manager.attachTable().size(), 2);
    // The table keeps the order of attachment with the main navigator first, so the last key
    // belongs to the innermost navigator in use.
    EXPECT_EQ(shell.manager.attachTable().constLast(), board->navigatorState()->navigatorKey());
    EXPECT_EQ(UiShell::routeNames(board->navigatorState()->navigator()), (QStringList{"/", "/programHomePhoto"}));
    EXPECT_EQ(board->findChild<BoardEntryRoute *>()->boardID(), 501);
    UiShell::saveGrab(&shell.manager, QStringLiteral("navigator_redirect_chain"));

    // Leaving the tab takes its board back to its list and out of the table; coming back
    // attaches it again.
    home->selectTab(1);
    shell.settle();
    EXPECT_EQ(UiShell::routeNames(board->navigatorState()->navigator()), QStringList{"/"});
    // Still two entries: the second tab's board has taken the place of the first one's instead of
    // joining it.
    ASSERT_EQ(shell.manager.attachTable().size(), 2);
    EXPECT_EQ(shell.manager.attachTable().constLast(), home->board(1)->navigatorState()->navigatorKey());
    home->selectTab(0);
    EXPECT_EQ(shell.manager.attachTable().constLast(), board->navigatorState()->navigatorKey());

    shell.manager.returnToFirstNavigator();
    shell.settle();
    EXPECT_EQ(UiShell::routeNames(shell.main->navigator()), QStringList{"/"});
    EXPECT_EQ(shell.manager.attachTable().size(), 1);
}

// Notes the main navigator's routes when its page is popped, then opens another page.
QCoro::Task<void> reopenWhenPopped(QCoro::Task<QVariant> popped, QPointer<toolkit::Navigator> navigator, QStringList *seen)
{
    // The parameters are held by value in the coroutine's frame, so they stay valid through a wait
    // that lasts until the page is popped.
    co_await std::move(popped);
    seen->append(UiShell::routeNames(navigator).join(QLatin1Char(' ')));
    toolkit::fireAndForget(navigator->push(pageOf([] { return new QLabel; })), QStringLiteral("test"));
}

TEST(RoziziNavigator, WaitersOfPagesTakenDownByAReturnToTheFirstNavigatorResumeAfterIt)
{
    UiShell shell;
    toolkit::Navigator *main = shell.main->navigator();
    QStringList seen;
    // Pushed before the programme home, so this page lies beneath it. The return has to take down
    // both, and the waiter hangs on the lower one.
    toolkit::fireAndForget(reopenWhenPopped(main->push(pageOf([] { return new QLabel; })), main, &seen), QStringLiteral("test"));
    toolkit::fireAndForget(shell.manager.pushNamed(QStringLiteral("/home?programID=3")), QStringLiteral("test"));
    shell.settle();
    ASSERT_EQ(shell.manager.attachTable().size(), 2);

    shell.manager.returnToFirstNavigator();
    // The page is gone but its waiter has not run yet. Resumed inside the return, it would push a
    // new page into the middle of the teardown.
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(UiShell::routeNames(main), QStringList{"/"});
    EXPECT_EQ(shell.manager.attachTable(), QList<toolkit::NavigatorKey>{shell.main->navigatorKey()});
    shell.settle();
    // The waiter saw "/" alone, which means the return had finished before it resumed.
    EXPECT_EQ(seen, QStringList{"/"});
    EXPECT_EQ(UiShell::routeNames(main), (QStringList{"/", "/probe"})); // the page it opened stays
}

} // namespace
