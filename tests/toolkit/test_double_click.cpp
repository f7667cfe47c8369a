#include "testkit/fake_time.h"
#include "tests/support/double_click.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QLabel>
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
    fakes::VirtualTime time;
    QWidget window;
    Navigator *navigator = nullptr;
    QPushButton *button = nullptr;
    QWidget *page = nullptr;

    Screen()
    {
        window.resize(400, 600);
        Navigator::Options options;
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
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void doubleClickButton(int gapMs)
    {
        doubleClick(button, gapMs, [this](int ms) { time.advance(ms); });
        time.advance(1000); // every transition and waiter done
    }

    void push(Route *route) { toolkit::fireAndForget(navigator->push(route), QStringLiteral("test")); }
};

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
            auto *next = new QPushButton(QStringLiteral("다시"), s.page);
            next->setGeometry(s.button->geometry());
            QObject::connect(next, &QPushButton::clicked, [&] { ++again; });
            s.button->hide();
            next->show();
        });
        s.doubleClickButton(gap);
        EXPECT_EQ(again, 0);
    }

    // The same control keeps both clicks: a toggle toggles twice.
    Screen s;
    int clicks = 0;
    QObject::connect(s.button, &QPushButton::clicked, [&] { ++clicks; });
    s.doubleClickButton(kDoubleClickGapsMs[0]);
    EXPECT_EQ(clicks, 2);
}

TEST(DoubleClick, ABarrierDismissesOnlyOnAnOrdinaryTapAfterItsEntrance)
{
    Screen s;
    s.push(sheet());
    auto *route = static_cast<ModalRoute *>(s.navigator->currentRoute());
    const QPoint corner = route->barrier()->mapTo(&s.window, QPoint(10, 10));
    // Still rising: a tap on the barrier is no dismissal.
    QTest::mouseClick(s.window.windowHandle(), Qt::LeftButton, {}, corner);
    s.time.advance(1000);
    ASSERT_EQ(s.navigator->currentRoute(), route);
    // In place: an ordinary tap dismisses it.
    QTest::mouseClick(s.window.windowHandle(), Qt::LeftButton, {}, corner);
    s.time.advance(1000);
    EXPECT_EQ(s.navigator->routes().size(), 1);
}
