/*
 * Sends two quick clicks to controls in a shown window and checks how many of them take effect. A
 * test builds a Screen, whose constructor leaves a shown page with one button, connects its own
 * handler to that button, and then reads counters, widget state or the navigator's route list. The
 * pause between the clicks and the running of transitions are spent on a virtual clock, so the
 * tests advance time instead of sleeping.
 */
#include "testkit/fake_time.h"
#include "tests/support/double_click.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"
#include "toolkit/second_press_guard.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using testing_support::doubleClick;
using testing_support::kDoubleClickGapsMs;
using toolkit::ModalRoute;
using toolkit::Navigator;
using toolkit::PageRoute;
using toolkit::Route;

namespace {

// A window whose navigator's first page holds one button; what a click on it does is the
// test's. Clicks reach it through the window system only.
struct Screen
{
    // Stands first, so that virtual time is in place before the window and navigator are made and
    // goes away after them.
    fakes::VirtualTime time;
    QWidget window;
    Navigator *navigator = nullptr;
    // Filled in by the page's builder, not by the constructor itself; the tests use both pointers
    // as soon as Screen is constructed.
    QPushButton *button = nullptr;
    QWidget *page = nullptr;

    Screen()
    {
        window.resize(400, 600);
        Navigator::Options options;
        // The factory ignores the name it is asked for and answers with the same page. Both
        // lambdas hold this, so the Screen has to stay where it is while its navigator lives.
        options.onGenerateRoute = [this](const toolkit::RouteSettings &) -> Route * {
            return new PageRoute([this] {
                page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                button = new QPushButton(QStringLiteral("열기"));
                button->setObjectName(QStringLiteral("opener"));
                button->setFixedSize(200, 60);
                layout->addWidget(button, 0, Qt::AlignCenter);
                return page;
            });
        };
        navigator = new Navigator(options, &window);
        navigator->setGeometry(window.rect());
        window.show();
        // EXPECT and not ASSERT, because ASSERT returns from the function and GoogleTest does not
        // allow that in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void doubleClickButton(int gapMs)
    {
        // The helper lets the gap pass through this callback, so 50 ms between the clicks would be
        // 50 ms of virtual time.
        doubleClick(button, gapMs, [this](int ms) { time.advance(ms); });
        time.advance(1000); // every transition and waiter done
    }

    void push(Route *route) { toolkit::fireAndForget(navigator->push(route), QStringLiteral("test")); }
};

// Makes a new route at every call. Its 200 px content at the bottom of a 600 px window leaves the
// upper part to the barrier.
Route *sheet()
{
    ModalRoute::Options options;
    options.placement = ModalRoute::Placement::bottom;
    options.barrierDismissible = true;
    return new ModalRoute(
        [] {
            auto *content = new QLabel(QStringLiteral("sheet"));
            content->setFixedHeight(200);
            return content;
        },
        options);
}

} // namespace

TEST(DoubleClick, AnOpenerGivesOnePageOrOneSheetThatStillShowsAfterwards)
{
    struct Case
    {
        const char *name;
        // A factory, not a route: a case runs once per gap, and each run pushes a new route into a
        // new navigator.
        std::function<Route *()> route;
    };
    const QList<Case> cases{
        {"page", [] { return new PageRoute([] { return new QLabel(QStringLiteral("page")); }); }},
        {"sheet", sheet},
        {"dialog",
         [] {
             ModalRoute::Options options;
             options.barrierDismissible = true;
             return new ModalRoute([] { return new QLabel(QStringLiteral("dialog")); }, options);
         }},
    };
    for (const Case &c : cases) {
        for (const int gap : kDoubleClickGapsMs) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(gap) + " ms");
            Screen s;
            int opened = 0;
            QObject::connect(s.button, &QPushButton::clicked, [&] {
                ++opened;
                s.push(c.route());
            });
            s.doubleClickButton(gap);
            EXPECT_EQ(opened, 1);
            // The first page and one opened route. A second push would make it 3, and a second
            // click that dismissed what the first one opened would make it 1.
            EXPECT_EQ(s.navigator->routes().size(), 2);
            EXPECT_TRUE(s.navigator->currentRoute()->hasEntered());
        }
    }
}

TEST(DoubleClick, AControlThatAppearedUnderThePointerDoesNotTakeTheSecondClick)
{
    for (const int gap : kDoubleClickGapsMs) {
        SCOPED_TRACE(gap);
        Screen s;
        // The first click puts another control where the pointer is, as a card that grows
        // puts its next action under it.
        int again = 0;
        QObject::connect(s.button, &QPushButton::clicked, [&] {
            // A child of the page but not in its layout, so the geometry copied from the button
            // stays. Both share a parent, so the coordinates mean the same place.
            auto *next = new QPushButton(QStringLiteral("다시"), s.page);
            next->setGeometry(s.button->geometry());
            QObject::connect(next, &QPushButton::clicked, [&] { ++again; });
            s.button->hide();
            next->show();
        });
        s.doubleClickButton(gap);
        EXPECT_EQ(again, 0);
    }
}

TEST(DoubleClick, TheSecondPressActsOnNoControlButWhereADoubleClickMeansSomethingOfItsOwn)
{
    for (const int gap : kDoubleClickGapsMs) {
        SCOPED_TRACE(gap);
        // A button, a toggle among them, takes one click.
        Screen s;
        // A checkable button shows a double action in its state too: two clicks would turn it on
        // and off again.
        s.button->setCheckable(true);
        int clicks = 0;
        QObject::connect(s.button, &QPushButton::clicked, [&] { ++clicks; });
        s.doubleClickButton(gap);
        EXPECT_EQ(clicks, 1);
        EXPECT_TRUE(s.button->isChecked());
        // A third press starts afresh: an ordinary click later turns it back.
        QTest::mouseClick(s.window.windowHandle(), Qt::LeftButton, {}, s.button->mapTo(&s.window, s.button->rect().center()));
        EXPECT_EQ(clicks, 2);
        EXPECT_FALSE(s.button->isChecked());

        // A text field selects the word double clicked.
        auto *field = new QLineEdit(QStringLiteral("한 단어"), s.page);
        // Rows 10 to 49, clear of the bar below at 60 to 89 and of the button in the middle of the
        // page.
        field->setGeometry(10, 10, 300, 40);
        field->show();
        doubleClick(
            field, gap, [&s](int ms) { s.time.advance(ms); }, QPoint(10, 20));
        EXPECT_TRUE(field->selectedText().startsWith(QStringLiteral("한"))) << field->selectedText().toStdString();

        // A widget let through gets its double click (the title bar's maximise).
        struct Bar final : QWidget
        {
            int doubleClicks = 0;
            using QWidget::QWidget;
            // Does not call the base class, whose handler would treat the event as an ordinary
            // press.
            void mouseDoubleClickEvent(QMouseEvent *) override { ++doubleClicks; }
        };
        auto *bar = new Bar(s.page);
        bar->setGeometry(10, 60, 300, 30);
        bar->show();
        // Has to come before the clicks: this names the one widget whose second press is delivered
        // as a double click.
        toolkit::SecondPressGuard::takesDoubleClick(bar);
        doubleClick(bar, gap, [&s](int ms) { s.time.advance(ms); });
        EXPECT_EQ(bar->doubleClicks, 1);
    }
}

TEST(DoubleClick, ABarrierDismissesOnlyOnAnOrdinaryTapAfterItsEntrance)
{
    Screen s;
    s.push(sheet());
    auto *route = static_cast<ModalRoute *>(s.navigator->currentRoute());
    // Near the top left, far above the sheet, so both taps land on the barrier.
    const QPoint corner = route->barrier()->mapTo(&s.window, QPoint(10, 10));
    // Still rising: a tap on the barrier is no dismissal.
    QTest::mouseClick(s.window.windowHandle(), Qt::LeftButton, {}, corner);
    // Finishes the entrance and also puts a second between the two taps, so that the next one does
    // not count as the second half of a double click.
    s.time.advance(1000);
    ASSERT_EQ(s.navigator->currentRoute(), route);
    // In place: an ordinary tap dismisses it.
    QTest::mouseClick(s.window.windowHandle(), Qt::LeftButton, {}, corner);
    s.time.advance(1000);
    EXPECT_EQ(s.navigator->routes().size(), 1);
}
