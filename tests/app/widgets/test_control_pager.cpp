/*
 * Checks how a row of pages is chosen, moved and built. PagerController holds the chosen index and
 * a fractional position, where 1.5 lies midway between pages 1 and 2, and ControlPager shows the
 * pages that this position brings into view. The tests drive the pair through animateTo or
 * synthetic touches, then advance a virtual clock so that animations finish without real waiting.
 * Tests of the controller alone need no window, while the others show a 400 by 300 one, so a page
 * is 400 pixels wide.
 */
#include "app/widgets/controls/control_pager.h"
#include "testkit/fake_time.h"

#include <QPointingDevice>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A shown pager with four ready-made pages, starting on page 1 so that there is a neighbour on
// both sides.
struct PagerPages
{
    // Declared first, so the virtual clock is in place before the controller and pager are built
    // and outlives them both.
    fakes::VirtualTime time;
    PagerController controller{4, 1};
    QWidget window;
    // Owned by the window as its parent, so it is deleted with the window, while the controller it
    // refers to still exists.
    ControlPager *pager = new ControlPager(controller, &window);

    PagerPages()
    {
        for (int i = 0; i < 4; ++i) {
            auto *page = new QWidget;
            page->setObjectName(QStringLiteral("page%1").arg(i));
            pager->addPage(page);
        }
        window.resize(400, 300);
        pager->setGeometry(0, 0, 400, 300);
        window.show();
    }
};

} // namespace

TEST(PagerController, SettlesOnTheNextPageInTheDirectionOfAFling)
{
    struct Case
    {
        double position;
        double velocity;
        int page;
    };
    // Velocity overrides distance once it is high enough: 1.1 at 2.0 ends on page 2 although page
    // 1 is nearer, while 1.1 at 0.05 falls back to the nearest.
    const Case cases[] = {
        {1.2, 0.0, 1}, {1.6, 0.0, 2}, // at rest: the nearest page
        {1.1, 2.0, 2},
        {1.9, -2.0, 1}, // flung: on in that direction
        {1.1, 0.05, 1}, // too slow to count as a fling
        {2.9, 5.0, 3},
        {0.1, -5.0, 0}, // never beyond the row
    };
    for (const Case &c : cases)
        EXPECT_EQ(PagerController::settlePage(c.position, c.velocity, 4), c.page) << c.position << " " << c.velocity;
}

TEST(PagerController, ChoosesAtOnceAndMovesInThreeHundredMilliseconds)
{
    fakes::VirtualTime time;
    PagerController controller(4, 1);
    QSignalSpy chosen(&controller, &PagerController::indexChanged);
    controller.animateTo(3);
    // The index changes at the call, before any time passes; only the position travels.
    EXPECT_EQ(controller.index(), 3);
    EXPECT_EQ(controller.previousIndex(), 1);
    ASSERT_EQ(chosen.count(), 1);
    // Halfway through, linear movement from 1 to 3 would be at exactly 2.0, so a position above it
    // shows the easing.
    time.advance(150);
    EXPECT_GT(controller.position(), 2.0); // fast out
    EXPECT_LT(controller.position(), 3.0);
    // Brings the total to 310 ms, just past the animation's end.
    time.advance(160);
    EXPECT_DOUBLE_EQ(controller.position(), 3.0);

    controller.animateTo(3); // the page already chosen
    controller.animateTo(7); // no such page
    EXPECT_EQ(chosen.count(), 1);
}

TEST(ControlPager, ShowsOnlyThePagesInView)
{
    PagerPages pages;
    EXPECT_TRUE(pages.pager->page(1)->isVisible());
    EXPECT_FALSE(pages.pager->page(0)->isVisible());
    EXPECT_FALSE(pages.pager->page(2)->isVisible());
    pages.controller.animateTo(2);
    // A third of the way through, the old and new pages share the view, so both must be visible.
    pages.time.advance(100);
    EXPECT_TRUE(pages.pager->page(1)->isVisible());
    EXPECT_TRUE(pages.pager->page(2)->isVisible());
    pages.time.advance(300);
    EXPECT_FALSE(pages.pager->page(1)->isVisible());
    EXPECT_EQ(pages.pager->page(2)->geometry(), QRect(0, 0, 400, 300));
}

TEST(ControlPager, ATouchSwipesTheMouseDoesNot)
{
    PagerPages pages;
    QWidget *page = pages.pager->page(1);
    QSignalSpy chosen(&pages.controller, &PagerController::indexChanged);

    // The mouse drags nothing.
    QTest::mousePress(page, Qt::LeftButton, {}, QPoint(300, 150));
    QTest::mouseMove(page, QPoint(100, 150));
    QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(100, 150));
    pages.time.advance(400);
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_DOUBLE_EQ(pages.controller.position(), 1.0);

    // A finger moving to the left brings the next page.
    QPointingDevice *touch = QTest::createTouchDevice();
    // Touches go to the window, not to a page. The finger covers 150 of 400 pixels, less than half
    // a page, so distance alone would not choose page 2.
    QTest::touchEvent(&pages.window, touch).press(0, QPoint(300, 150));
    QTest::touchEvent(&pages.window, touch).move(0, QPoint(250, 150));
    QTest::touchEvent(&pages.window, touch).move(0, QPoint(150, 150));
    QTest::touchEvent(&pages.window, touch).release(0, QPoint(150, 150));
    pages.time.advance(400);
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(pages.controller.index(), 2);
    EXPECT_DOUBLE_EQ(pages.controller.position(), 2.0);
}

TEST(ControlPager, MakesThePageInViewAtOnceAndEveryOtherOnceWhenItComesIntoViewIsAskedForOrOnALaterTurn)
{
    fakes::VirtualTime time;
    PagerController controller(5, 1);
    QWidget window;
    auto *pager = new ControlPager(controller, &window);
    // Records the order in which the builders run; a page built twice would appear twice.
    QStringList made;
    for (int i = 0; i < 5; ++i) {
        pager->addPage([&made, i](QWidget *parent) -> QWidget * {
            const QString name = QStringLiteral("page%1").arg(i);
            made.append(name);
            auto *page = new QWidget(parent);
            page->setObjectName(name);
            return page;
        });
    }
    window.resize(400, 300);
    pager->setGeometry(0, 0, 400, 300);
    window.show();
    // No virtual time has passed yet, so builds left for later turns have not run.
    EXPECT_EQ(made, QStringList{QStringLiteral("page1")});
    ASSERT_NE(pager->page(1), nullptr);
    EXPECT_TRUE(pager->page(1)->isVisible());

    // Asked for: made then, and out of view.
    ASSERT_NE(pager->page(4), nullptr);
    EXPECT_EQ(pager->page(4)->objectName(), QStringLiteral("page4"));
    EXPECT_FALSE(pager->page(4)->isVisible());

    // A finger brings the next page before any turn made it: it is made as it comes into view.
    QPointingDevice *touch = QTest::createTouchDevice();
    QTest::touchEvent(&window, touch).press(0, QPoint(300, 150));
    QTest::touchEvent(&window, touch).move(0, QPoint(250, 150));
    // Pages 0 and 3 are still absent, which shows that the drag itself built page 2.
    EXPECT_EQ(made, (QStringList{QStringLiteral("page1"), QStringLiteral("page4"), QStringLiteral("page2")}));
    QTest::touchEvent(&window, touch).move(0, QPoint(150, 150));
    QTest::touchEvent(&window, touch).release(0, QPoint(150, 150));
    // Lets both the swipe settle and the postponed builds run.
    time.advance(400);
    ASSERT_EQ(controller.index(), 2);
    EXPECT_TRUE(pager->page(2)->isVisible());
    EXPECT_EQ(pager->page(2)->geometry(), QRect(0, 0, 400, 300));

    // The rest came on the later turns, each page once, out of view.
    EXPECT_EQ(made, (QStringList{QStringLiteral("page1"), QStringLiteral("page4"), QStringLiteral("page2"), QStringLiteral("page0"),
                                 QStringLiteral("page3")}));
    // Asking for a page can build it, so the list of built pages is compared before this loop.
    // Page 2 is left out as the one in view.
    for (int i : {0, 1, 3, 4})
        EXPECT_FALSE(pager->page(i)->isVisible()) << i;
}
