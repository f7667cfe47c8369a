/*
 * Exercises the navigator's route stack under virtual time: results, transitions, barriers,
 * observers and the tasks that wait for a route. The stack changes at once in a push or pop, but a
 * waiting task is finished on a later turn of the event loop and transitions move with the clock.
 * That is why tests call advance(0) before they look at a result and advance by some hundred
 * milliseconds before they look at a settled page. The last test is about AppContext and needs no
 * navigator.
 */
#include "testkit/fake_time.h"
#include "tests/support/test_helpers.h"
#include "toolkit/app_context.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"
#include "toolkit/route_observer.h"
#include "toolkit/toolkit_palette.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using testing_support::runTask;
using toolkit::ModalRoute;
using toolkit::Navigator;
using toolkit::PageRoute;
using toolkit::Route;
using toolkit::RouteSettings;

namespace {

QWidget *label(const QString &text)
{
    auto *widget = new QLabel(text);
    widget->setObjectName(text);
    return widget;
}

// Goes round the factory, but carries the name in its settings so that the route can still be told
// by it.
Route *page(const QString &name)
{
    return new PageRoute([name] { return label(name); }, RouteSettings{name, {}});
}

// A navigator whose factory knows "/" and "/a", "/b", "/c", in a shown 400 x 600 window.
struct Fixture
{
    fakes::VirtualTime time;
    QWidget window;
    Navigator *navigator = nullptr;

    // The observers are raw pointers, so a test declares them before its Fixture, which is then
    // destroyed first.
    explicit Fixture(QList<toolkit::RouteObserver *> observers = {})
    {
        window.resize(400, 600);
        Navigator::Options options;
        options.observers = std::move(observers);
        options.onGenerateRoute = [](const RouteSettings &settings) -> Route * {
            static const QStringList known{"/", "/a", "/b", "/c"};
            if (known.contains(settings.name))
                return new PageRoute([settings] { return label(settings.name); }, settings);
            // No route for an unknown name: pushNamed then leaves the stack as it is and returns a
            // task that is already finished with an invalid value.
            return nullptr;
        };
        navigator = new Navigator(options, &window);
        navigator->setGeometry(0, 0, 400, 600);
        window.show();
    }

    // The route names from the bottom of the stack to the top.
    QStringList stack() const
    {
        QStringList names;
        for (const Route *route : navigator->routes())
            names.append(route->settings().name);
        return names;
    }
};

// A host without an effect counts as opaque, since the effect is taken off once a page has faded
// in.
double opacityOf(const QWidget *widget)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

TEST(Navigator, PushCompletesWithThePopResultAndTheFirstRouteStays)
{
    Fixture f;
    ASSERT_EQ(f.stack(), QStringList{"/"});
    EXPECT_FALSE(f.navigator->canPop());
    EXPECT_FALSE(f.navigator->maybePop()); // the back action is the caller's on the first route
    EXPECT_FALSE(f.navigator->pop());

    auto result = f.navigator->pushNamed(QStringLiteral("/a"), 7);
    // The argument reaches the route through the settings that the factory passes on.
    EXPECT_EQ(f.navigator->currentRoute()->settings().arguments.toInt(), 7);
    EXPECT_FALSE(result.isReady());
    EXPECT_TRUE(f.navigator->pop(QStringLiteral("done")));
    EXPECT_FALSE(result.isReady()); // never inside the pop
    // Runs what is due without moving the clock, so the exit transition cannot have ended yet.
    f.time.advance(0);
    EXPECT_TRUE(result.isReady()); // on the next turn of the event loop, not at the end of the exit
    // The task is moved into runTask, so readiness has to be checked before this line.
    EXPECT_EQ(runTask(std::move(result)).toString(), QStringLiteral("done"));

    auto unknown = f.navigator->pushNamed(QStringLiteral("/unknown"));
    EXPECT_TRUE(unknown.isReady());
    EXPECT_FALSE(runTask(std::move(unknown)).isValid());
    EXPECT_EQ(f.stack(), QStringList{"/"});

    auto a = f.navigator->pushNamed(QStringLiteral("/a"));
    auto b = f.navigator->pushNamed(QStringLiteral("/b"));
    auto c = f.navigator->pushNamed(QStringLiteral("/c"));
    // Pops from the top until the predicate holds and keeps the route it holds for: /c and /b go,
    // /a stays.
    f.navigator->popUntil([](const Route &route) { return route.settings().name == QLatin1String("/a"); });
    EXPECT_EQ(f.stack(), (QStringList{"/", "/a"}));
    f.time.advance(0);
    EXPECT_TRUE(b.isReady());
    EXPECT_TRUE(c.isReady());
    f.navigator->popUntil([](const Route &) { return false; });
    EXPECT_EQ(f.stack(), QStringList{"/"}); // never below the first route
    f.time.advance(0);
    EXPECT_TRUE(a.isReady());
}

// A page fades in as it stood at its first frame: it is not rendered anew at every frame of
// the fade, and what changed in it meanwhile shows once the fade ends.
TEST(Navigator, AFadingPageIsDrawnAsItFirstShowedUntilTheFadeEnds)
{
    Fixture f;
    QPointer<QWidget> shown;
    toolkit::fireAndForget(f.navigator->push(new PageRoute([&shown] {
        auto *widget = new QWidget;
        widget->setAutoFillBackground(true);
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, Qt::red);
        widget->setPalette(palette);
        shown = widget;
        return widget;
    })),
                           QStringLiteral("test"));
    ASSERT_TRUE(shown);
    // Column 390 of 400 is near the right edge. The page slides in from that side and at 150 ms
    // already starts left of 208, so the pixel lies on it.
    const auto drawn = [&f] { return f.window.grab().toImage().pixelColor(390, 300); };
    f.time.advance(150);
    const QColor halfway = drawn();
    // Half faded, red is mixed with the page below, so the test compares channels instead of
    // asking for pure red.
    EXPECT_GT(halfway.red(), halfway.blue());

    // Changes the live widget in the middle of the fade. If the next frame rendered it anew, blue
    // would outweigh red.
    QPalette palette = shown->palette();
    palette.setColor(QPalette::Window, Qt::blue);
    shown->setPalette(palette);
    f.time.advance(16);
    const QColor later = drawn();
    EXPECT_GT(later.red(), later.blue()) << later.name().toStdString();

    // 466 ms in all, past the 300 ms fade: the widget itself is drawn again, in its new colour and
    // without any mixing.
    f.time.advance(300);
    EXPECT_EQ(drawn(), QColor(Qt::blue));
}

TEST(Navigator, PageSlidesInFromTheRightAndFadesWhileThePageBelowStays)
{
    Fixture f;
    Route *first = f.navigator->currentRoute();
    // Guarded pointers, because a host is destroyed with its route and the test asks about that at
    // the end.
    QPointer<QWidget> firstHost = first->host();

    toolkit::fireAndForget(f.navigator->push(page(QStringLiteral("/a"))), QStringLiteral("test"));
    Route *pushed = f.navigator->currentRoute();
    QPointer<QWidget> host = pushed->host();
    // Before any time has passed the page stands just outside the 400 px window, fully
    // transparent.
    EXPECT_EQ(host->x(), 400);
    EXPECT_DOUBLE_EQ(opacityOf(host), 0.0);

    f.time.advance(150);
    // Nine frames make 144 ms and the tenth would come at 160, so the last one drawn has t = 0.48.
    const double t = 144.0 / 300.0; // the last 16 ms frame at or before 150 ms
    EXPECT_NEAR(opacityOf(host), t, 1e-9);
    // The opacity is t itself, but the position goes through the curve. A linear slide would stand
    // at 400 * 0.52 = 208 here, and the page has to be left of that.
    EXPECT_EQ(host->x(), qRound(400 * (1.0 - PageRoute::curve(t))));
    EXPECT_LT(host->x(), qRound(400 * (1.0 - t))); // fast out: ahead of a linear slide
    EXPECT_EQ(firstHost->x(), 0);
    EXPECT_TRUE(firstHost->isVisible());

    f.time.advance(200);
    EXPECT_EQ(host->x(), 0);
    EXPECT_EQ(host->graphicsEffect(), nullptr);
    EXPECT_FALSE(firstHost->isVisible()); // covered once the page is in place

    // The page below has to be visible again as the exit begins, not at its end, because the
    // leaving page uncovers it while it slides away.
    EXPECT_TRUE(f.navigator->pop());
    EXPECT_TRUE(firstHost->isVisible());
    f.time.advance(150);
    EXPECT_GT(host->x(), 0);
    EXPECT_LT(host->x(), 400);
    f.time.advance(200);
    EXPECT_TRUE(host.isNull()); // gone after its exit
    EXPECT_EQ(firstHost->x(), 0);
}

struct Recorder : toolkit::RouteAware
{
    QStringList events;
    QString name;
    explicit Recorder(QString n)
        : name(std::move(n))
    {
    }
    void didPush() override { events.append(name + QStringLiteral(" didPush")); }
    void didPopNext() override { events.append(name + QStringLiteral(" didPopNext")); }
    void didPop() override { events.append(name + QStringLiteral(" didPop")); }
};

TEST(Navigator, ObserversTellTheSubscribersOfThePoppedRouteAndTheOneBelow)
{
    toolkit::RouteObserver observer;
    toolkit::RouteObserver otherObserver;
    Fixture f({&observer});
    // A second navigator with an observer of its own, to show that events of one do not reach the
    // subscribers of the other.
    Navigator other(Navigator::Options{{}, [](const RouteSettings &s) { return page(s.name); }, {&otherObserver}, QStringLiteral("/")});

    Recorder below(QStringLiteral("below"));
    Recorder top(QStringLiteral("top"));
    Recorder elsewhere(QStringLiteral("elsewhere"));
    // The route was pushed before this call, so the didPush that is recorded comes from
    // subscribing to it.
    observer.subscribe(&below, f.navigator->currentRoute());
    // If the repeat counted, below would hold two didPush events at the next check.
    observer.subscribe(&below, f.navigator->currentRoute()); // once per route
    otherObserver.subscribe(&elsewhere, other.currentRoute());
    toolkit::fireAndForget(f.navigator->pushNamed(QStringLiteral("/a")), QStringLiteral("test"));
    observer.subscribe(&top, f.navigator->currentRoute());
    EXPECT_EQ(below.events, QStringList{"below didPush"}); // a push above says nothing

    f.navigator->pop();
    // One pop tells two subscribers: the popped route's gets didPop, and the one of the route that
    // shows again gets didPopNext.
    EXPECT_EQ(below.events, (QStringList{"below didPush", "below didPopNext"}));
    EXPECT_EQ(top.events, (QStringList{"top didPush", "top didPop"}));
    EXPECT_EQ(elsewhere.events, QStringList{"elsewhere didPush"});

    // A subscriber left in place would get another didPopNext from the push and pop below, making
    // three events.
    observer.unsubscribe(&below);
    toolkit::fireAndForget(f.navigator->pushNamed(QStringLiteral("/b")), QStringLiteral("test"));
    f.navigator->pop();
    EXPECT_EQ(below.events.size(), 2);
}

// The width is 200 whatever is offered, which leaves 100 px of barrier on either side in the 400
// px window.
Route *dialog(bool dismissible, QString text = QStringLiteral("dialog"))
{
    ModalRoute::Options options;
    options.barrierDismissible = dismissible;
    options.contentWidth = [](int) { return 200; };
    return new ModalRoute([text] { return label(text); }, options);
}

TEST(Navigator, ModalRouteSitsOverABarrierThatDismissesOnlyWhenAllowed)
{
    Fixture f;
    QWidget *firstHost = f.navigator->currentRoute()->host();

    // The task tells whether the dialog is still up: it stays unfinished until the route is
    // popped.
    auto fixed = f.navigator->push(dialog(false));
    auto *route = static_cast<ModalRoute *>(f.navigator->currentRoute());
    f.time.advance(200);
    EXPECT_TRUE(firstHost->isVisible()); // a dialog leaves what is under it in view
    EXPECT_EQ(route->content()->width(), 200);
    // Content from 100 to 299 has its centre at 199 in whole pixels, the same as the window's 0 to
    // 399.
    EXPECT_EQ(route->content()->geometry().center().x(), QRect(0, 0, 400, 600).center().x());

    QTest::mouseClick(route->barrier(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(fixed.isReady());
    route->setWillPop([] { return false; });
    QTest::keyClick(route->content(), Qt::Key_Escape);
    EXPECT_FALSE(fixed.isReady()); // the route refused the back action
    // Without the veto Escape closes the dialog, although its barrier does not: barrierDismissible
    // governs taps and not the back action.
    route->setWillPop(nullptr);
    QTest::keyClick(route->content(), Qt::Key_Escape);
    f.time.advance(0);
    ASSERT_TRUE(fixed.isReady());
    // A route closed by the back action has no result, so its waiter gets an invalid value.
    EXPECT_FALSE(runTask(std::move(fixed)).isValid());

    auto dismissible = f.navigator->push(dialog(true));
    auto *second = static_cast<ModalRoute *>(f.navigator->currentRoute());
    f.time.advance(200);
    QTest::mouseClick(second->content(), Qt::LeftButton, {}, QPoint(5, 5)); // the content is not the barrier
    EXPECT_FALSE(dismissible.isReady());
    QTest::mouseClick(second->barrier(), Qt::LeftButton, {}, QPoint(5, 5));
    f.time.advance(0);
    EXPECT_TRUE(dismissible.isReady());
}

// Dialogs and sheets dim the page alike, in the colour the palette's user installed.
TEST(Navigator, EveryBarrierDimsThePageInTheInstalledPalettesColour)
{
    // The palette is shared by the whole process, so it is put back at the end. The checks in
    // between are EXPECTs, which do not return early and skip that.
    const toolkit::Palette before = toolkit::palette();
    // An opaque colour, so the grabbed pixel can be compared exactly, whatever lies under the
    // barrier.
    const QColor installed(0x12, 0x34, 0x56);
    toolkit::installPalette({.barrier = installed});
    for (const auto placement : {ModalRoute::Placement::center, ModalRoute::Placement::bottom}) {
        Fixture f;
        ModalRoute::Options options;
        options.placement = placement;
        options.contentWidth = [](int) { return 200; };
        auto shown = f.navigator->push(new ModalRoute([] { return label(QStringLiteral("content")); }, options));
        f.time.advance(300);
        QWidget *barrier = static_cast<ModalRoute *>(f.navigator->currentRoute())->barrier();
        EXPECT_EQ(barrier->grab().toImage().pixelColor(5, 5), installed) << int(placement);
        EXPECT_FALSE(shown.isReady()); // the dialog is still up
    }
    toolkit::installPalette(before);
}

TEST(Navigator, ABottomSheetRisesWholeIntoViewAtItsFixedHeight)
{
    // The sheet's height against its content's size hint: fixed above it, fixed below it,
    // and free (the hint).
    struct Case
    {
        int fixedHeight; // 0: none
        // -1 stands for the content's size hint, which is known only once the content has been
        // made.
        int expected;
    };
    for (const Case &c : {Case{540, 540}, Case{10, 10}, Case{0, -1}}) {
        Fixture f;
        ModalRoute::Options options;
        options.placement = ModalRoute::Placement::bottom;
        toolkit::fireAndForget(f.navigator->push(new ModalRoute(
                                   [c] {
                                       QWidget *sheet = label(QStringLiteral("sheet"));
                                       if (c.fixedHeight > 0)
                                           sheet->setFixedHeight(c.fixedHeight);
                                       return sheet;
                                   },
                                   options)),
                               QStringLiteral("test"));
        f.time.advance(300);
        const QWidget *sheet = static_cast<ModalRoute *>(f.navigator->currentRoute())->content();
        const int expected = c.expected > 0 ? c.expected : sheet->sizeHint().height();
        EXPECT_EQ(sheet->height(), expected) << c.fixedHeight;
        // QRect::bottom() is the last row inside, so a sheet that touches the lower edge of 600 px
        // ends at 599; one of 540 px starts at 60.
        EXPECT_EQ(sheet->geometry().bottom(), 600 - 1) << c.fixedHeight;
    }
}

TEST(Navigator, RemovingARouteUnderTheTopLeavesTheTopAlone)
{
    Fixture f;
    auto under = f.navigator->push(dialog(true, QStringLiteral("under")));
    Route *underRoute = f.navigator->currentRoute();
    auto over = f.navigator->push(dialog(true, QStringLiteral("over")));
    Route *overRoute = f.navigator->currentRoute();
    // A route need not be on top to be removed. Its waiter ends as after a pop, while the one
    // above keeps waiting.
    EXPECT_TRUE(f.navigator->removeRoute(underRoute));
    f.time.advance(0);
    EXPECT_TRUE(under.isReady());
    EXPECT_FALSE(over.isReady());
    EXPECT_EQ(f.navigator->currentRoute(), overRoute);
    EXPECT_EQ(f.navigator->routes().size(), 2);
}

// Waits for a pushed route's result, then notes the stack it finds and does what it is told.
QCoro::Task<void> awaitResult(QCoro::Task<QVariant> result, QString name, QStringList *resumed, QPointer<Navigator> navigator,
                              std::function<void()> then)
{
    // The parameters are values because the coroutine uses them after this wait, when the caller's
    // temporaries are gone. What resumed points to has to outlive the task.
    co_await std::move(result);
    QStringList stack;
    // The navigator may have been deleted during the wait; the stack is then noted as empty.
    if (navigator) {
        for (const Route *route : navigator->routes())
            stack.append(route->settings().name);
    }
    resumed->append(name + QStringLiteral(" over ") + stack.join(QLatin1Char(' ')));
    // Runs last, since it may push a route or delete the navigator whose stack was just read.
    if (then)
        then();
}

TEST(Navigator, WaitersOfAPopUntilResumeAfterItInPopOrder)
{
    Fixture f;
    QStringList resumed;
    Navigator *navigator = f.navigator;
    toolkit::fireAndForget(f.navigator->pushNamed(QStringLiteral("/a")), QStringLiteral("test"));
    toolkit::fireAndForget(awaitResult(f.navigator->pushNamed(QStringLiteral("/b")), QStringLiteral("b"), &resumed, navigator, nullptr),
                           QStringLiteral("test"));
    // The waiter of /c opens /c again as it resumes: the new route stays.
    toolkit::fireAndForget(awaitResult(f.navigator->pushNamed(QStringLiteral("/c")), QStringLiteral("c"), &resumed, navigator,
                                       [navigator] { toolkit::fireAndForget(navigator->pushNamed(QStringLiteral("/c")), QStringLiteral("test")); }),
                           QStringLiteral("test"));

    f.navigator->popUntil([](const Route &route) { return route.settings().name == QLatin1String("/a"); });
    // No waiter runs inside popUntil. If the one of /c did, the /c it opens would land on a stack
    // that is still being popped.
    EXPECT_TRUE(resumed.isEmpty());
    EXPECT_EQ(f.stack(), (QStringList{"/", "/a"}));
    f.time.advance(0);
    // /c was popped first, so its waiter resumes first and finds the finished stack. It pushes a
    // new /c, which the waiter of /b then sees.
    EXPECT_EQ(resumed, (QStringList{"c over / /a", "b over / /a /c"}));
    EXPECT_EQ(f.stack(), (QStringList{"/", "/a", "/c"}));
}

// Closes the navigator when its route is popped.
struct Closer : toolkit::RouteAware
{
    QPointer<Navigator> navigator;
    // The guarded pointer is null after the first deletion, and deleting null does nothing, so a
    // further call would do no harm.
    void didPop() override { delete navigator.data(); }
};

TEST(Navigator, AWaiterOrAnObserverMayCloseTheNavigatorDuringAPopUntil)
{
    // The observer deletes the navigator in the middle of popUntil, while the waiter does so after
    // it, on the next turn of the event loop.
    for (const bool byObserver : {false, true}) {
        SCOPED_TRACE(byObserver ? "observer" : "waiter");
        toolkit::RouteObserver observer;
        Fixture f({&observer});
        // From here on the test asks this guarded pointer, since the Fixture's plain one dangles
        // once the navigator is deleted.
        QPointer<Navigator> navigator(f.navigator);
        QStringList resumed;
        auto a = f.navigator->pushNamed(QStringLiteral("/a"));
        auto b = f.navigator->pushNamed(QStringLiteral("/b"));
        Closer closer;
        closer.navigator = navigator;
        if (byObserver)
            observer.subscribe(&closer, f.navigator->currentRoute());
        else
            toolkit::fireAndForget(awaitResult(std::move(b), QStringLiteral("b"), &resumed, navigator, [navigator] { delete navigator.data(); }),
                                   QStringLiteral("test"));

        f.navigator->popUntil([](const Route &route) { return route.settings().name == QLatin1String("/"); });
        f.time.advance(0);
        EXPECT_TRUE(navigator.isNull());
        // With the observer, b is never given to awaitResult, so nothing is noted. The waiter runs
        // after the popping is done and finds the first route alone.
        EXPECT_EQ(resumed, byObserver ? QStringList{} : QStringList{"b over /"});
        f.time.advance(0);
        EXPECT_TRUE(a.isReady()); // every waiter ends, with or without its navigator
        // closer was declared after the observer and is destroyed before it, so it is taken out
        // first. In the waiter's round it was never subscribed.
        observer.unsubscribe(&closer);
    }
}

TEST(Navigator, KeysAnswerWhileTheNavigatorLivesAndWaitersEndWithIt)
{
    fakes::VirtualTime time;
    auto key = toolkit::NavigatorKey::create(QStringLiteral("main"));
    // Made without a parent, because the test deletes it itself to see what becomes of the key and
    // the waiter.
    auto *navigator = new Navigator(Navigator::Options{key, [](const RouteSettings &s) { return page(s.name); }, {}, QStringLiteral("/")});
    EXPECT_TRUE(key.isMounted());
    EXPECT_EQ(key.currentNavigator(), navigator);
    EXPECT_TRUE(key.toString().contains(QLatin1String("main")));
    // Still on the stack when the navigator goes, so it is the deletion that ends this task, with
    // an invalid value.
    auto waiting = navigator->pushNamed(QStringLiteral("/x"));
    delete navigator;
    EXPECT_FALSE(key.isMounted());
    time.advance(0);
    ASSERT_TRUE(waiting.isReady());
    EXPECT_FALSE(runTask(std::move(waiting)).isValid());
}

TEST(AppContext, GivesWhatWasProvidedUnderItsType)
{
    struct Service
    {
        int value = 3;
    } service;
    toolkit::AppContext context;
    // find answers a missing service with null, while get treats it as an error.
    EXPECT_EQ(context.find<Service>(), nullptr);
    // A required service that is missing is a wiring fault: logged, then thrown.
    QStringList logged;
    toolkit::setLogSink([&](toolkit::LogLevel level, const QString &tag, const QString &message) {
        if (level == toolkit::LogLevel::Critical)
            logged.append(tag + QStringLiteral(": ") + message);
    });
    EXPECT_THROW(context.get<Service>(), toolkit::MissingServiceError);
    // The sink refers to the local list, so it is removed before that list goes out of scope.
    toolkit::setLogSink({});
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.constFirst().startsWith(QStringLiteral("AppContext: no service provided for "))) << logged.constFirst().toStdString();
    context.provide(&service);
    // Copied while the context holds the first service; what is provided to the original
    // afterwards does not reach the copy.
    const toolkit::AppContext copy = context;
    EXPECT_EQ(copy.get<Service>().value, 3);

    // A lazily provided service is made at the first lookup, not when it is provided.
    int makes = 0;
    std::optional<Service> later;
    // Takes the place of the service provided before under the same type: the next lookup gives 7,
    // not 3.
    context.provideLazily<Service>([&] {
        // Returns the same object however often it is called, so makes counts the objects made and
        // not the calls.
        if (!later) {
            ++makes;
            later.emplace(Service{7});
        }
        return &*later;
    });
    EXPECT_EQ(makes, 0);
    EXPECT_EQ(context.get<Service>().value, 7);
    // The context hands out the object that the callback points to, not a copy, so later has to
    // outlive the lookups.
    EXPECT_EQ(&context.get<Service>(), &*later);
    EXPECT_EQ(makes, 1);
    EXPECT_EQ(copy.get<Service>().value, 3); // a copy keeps what it was given
}

} // namespace
