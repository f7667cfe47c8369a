/*
 * Checks the shared controls and helpers one at a time, without a fixture: date texts, fields with
 * a length limit, a toggle that waits for an answer, tabs, scroll areas, an expandable row and
 * pending links. Plain rules run as tables of given and expected values, while widgets are driven
 * with Qt events. Counters tied to signals and page makers show that something happened exactly as
 * often as it should. The toggle alone runs on virtual time, its answer held back by a completer
 * until the test gives it.
 */
#include "app/controllers/async_toggle.h"
#include "app/controllers/board_date.h"
#include "app/controllers/pending_link.h"
#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_goto.h"
#include "app/widgets/kit/counted_line_edit.h"
#include "app/widgets/kit/counted_text_edit.h"
#include "app/widgets/kit/expandable_row.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/kit/horizontal_strip.h"
#include "app/widgets/kit/tab_strip.h"
#include "testkit/fake_time.h"
#include "toolkit/completer.h"
#include "toolkit/fire_and_forget.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The two parts fall back separately. "2026-12-15 25:61:00" still has a readable date, so date()
// gives that, while the hour 25 makes time() return the whole text.
TEST(BoardDate, ReadsTheDateAndThe24HourTimeAndShowsWhatItCannotReadAsIs)
{
    struct Case
    {
        QString text;
        QString date;
        QString time;
    };
    // Noon and midnight are the edges of the 12-hour form: 12:05 stays 12:05 in the afternoon and
    // 00:10 becomes 12:10 in the morning, while 15:20 loses 12 hours and shows as 3:20.
    const Case cases[] = {
        {QStringLiteral("2026-12-15 15:20:00"), QStringLiteral("2026-12-15"), QStringLiteral("오후 3:20")},
        {QStringLiteral("2026-12-15 12:05:00"), QStringLiteral("2026-12-15"), QStringLiteral("오후 12:05")},
        {QStringLiteral("2026-12-15 00:10:00"), QStringLiteral("2026-12-15"), QStringLiteral("오전 12:10")},
        {QStringLiteral("2026-12-15"), QStringLiteral("2026-12-15"), QStringLiteral("2026-12-15")},
        {QStringLiteral("어제 오후"), QStringLiteral("어제 오후"), QStringLiteral("어제 오후")},
        {QStringLiteral("2026-12-15 25:61:00"), QStringLiteral("2026-12-15"), QStringLiteral("2026-12-15 25:61:00")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(BoardDate::date(c.text), c.date) << c.text.toStdString();
        EXPECT_EQ(BoardDate::time(c.text), c.time) << c.text.toStdString();
    }
}

// A date and time as the boards' rows, details and the my page show it: a date alone (or a
// text either part of which cannot be read) shows once, as it came.
TEST(BoardDate, DateAndTimeShowsOnceWhatItCannotReadWhole)
{
    // Joining the results of date() and time() without a check would show "2026-12-10" twice,
    // since both return it whole. "오전 9:05" is already in the shown form and comes back unchanged.
    const std::pair<const char *, const char *> cases[] = {
        {"2026-12-14 12:05:00", "2026-12-14 오후 12:05"},
        {"2026-12-14 00:30:00", "2026-12-14 오전 12:30"},
        {"2026-12-14 15:20:00", "2026-12-14 오후 3:20"},
        {"2026-12-14 오전 9:05", "2026-12-14 오전 9:05"},
        {"2026-12-10", "2026-12-10"},
        {"어제", "어제"},
        {"", ""},
    };
    for (const auto &[given, shown] : cases)
        EXPECT_EQ(BoardDate::dateAndTime(QString::fromUtf8(given)), QString::fromUtf8(shown)) << given;
}

// Text being composed is not part of the field's text yet, so a limit that looked only at that
// text would let a syllable in after the last free place. Both kinds of field get the same events
// and must behave alike.
TEST(CountedFields, AHangulSyllableBeingComposedNeverPassesTheLimit)
{
    CountedLineEdit line(5);
    CountedTextEdit area(5);
    QWidget *fields[] = {&line, &area};
    auto textOf = [&](QWidget *field) { return field == &line ? line.text() : area.toPlainText(); };
    for (QWidget *field : fields) {
        field->show();
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("abcd"));
        // The fifth character is composed: it fits.
        QInputMethodEvent composing(QStringLiteral("ㅎ"), {});
        // This event carries only composing text, which the commit sent after it replaces with the
        // finished syllable: 4 letters and 1 syllable make 5.
        QApplication::sendEvent(field, &composing);
        QInputMethodEvent committed(QString(), {});
        committed.setCommitString(QStringLiteral("한"));
        QApplication::sendEvent(field, &committed);
        EXPECT_EQ(textOf(field), QStringLiteral("abcd한"));
        // At the limit a new composition and its commit are not taken.
        QInputMethodEvent more(QStringLiteral("ㄱ"), {});
        QApplication::sendEvent(field, &more);
        QInputMethodEvent moreCommitted(QString(), {});
        moreCommitted.setCommitString(QStringLiteral("글"));
        QApplication::sendEvent(field, &moreCommitted);
        EXPECT_EQ(textOf(field), QStringLiteral("abcd한"));
        // What the field reports to the input method has to keep to the limit as well, not only
        // what it shows.
        EXPECT_TRUE(field->inputMethodQuery(Qt::ImSurroundingText).toString().size() <= 5);
    }
    // A syllable counts as one character, so the counter stands at 5 and not at the number of its
    // letters or bytes.
    EXPECT_EQ(line.counterText(), QStringLiteral("5/5"));
    EXPECT_EQ(area.counterLabel()->text(), QStringLiteral("5/5"));
    // A paste beyond the limit keeps what fits.
    area.setPlainText(QStringLiteral("0123456789"));
    EXPECT_EQ(area.toPlainText(), QStringLiteral("01234"));
}

// The answer says whether the change succeeded, not what the new value is: starting from true, an
// answer of true ends at false. A false answer or an exception leaves the value as it was.
TEST(AsyncToggle, FlipsOnlyOnATrueAnswerAndIgnoresCallsWhileOneRuns)
{
    struct Case
    {
        bool before;
        bool answer;
        bool throws;
        bool after;
        // A state set from elsewhere while the toggle runs (another screen's change): it
        // shows only once the toggle has ended, and only when the toggle changed nothing.
        std::optional<bool> setMeanwhile = std::nullopt;
    };
    // The last two cases show the rule for a value set meanwhile. With an answer of false the
    // toggle changed nothing, so the outside false replaces true; with an answer of true the
    // toggle's own false stands and the outside true is dropped.
    const Case cases[] = {
        {false, true, false, true},
        {false, false, false, false},
        {true, true, false, false},
        {true, false, false, true},
        {false, true, true, false},
        {false, true, false, true, true},
        {true, false, false, false, false},
        {true, true, false, false, true},
    };
    for (const Case &c : cases) {
        fakes::VirtualTime time;
        toolkit::Completer<bool> answer;
        std::vector<bool> asked;
        AsyncToggle toggle(c.before, [&](bool target) -> QCoro::Task<bool> {
            asked.push_back(target);
            // The task stays suspended here until the test completes the answer, which keeps the
            // toggle busy during the second call and the outside change.
            auto waiting = answer.future();
            co_return co_await std::move(waiting);
        });
        toolkit::fireAndForget(toggle.toggle(), QStringLiteral("test"));
        toolkit::fireAndForget(toggle.toggle(), QStringLiteral("test")); // a double click
        EXPECT_TRUE(toggle.isBusy());
        if (c.setMeanwhile) {
            toggle.setValue(*c.setMeanwhile);
            EXPECT_EQ(toggle.value(), c.before);
        }
        if (c.throws)
            answer.completeError(std::make_exception_ptr(std::runtime_error("no reply")));
        else
            answer.complete(c.answer);
        // Lets the waiting task go on after the completion; the value and the busy state are
        // looked at only after that.
        time.advance(0);
        // A single entry, the opposite of the starting value: the second call did not ask at all.
        EXPECT_EQ(asked, std::vector<bool>{!c.before});
        EXPECT_EQ(toggle.value(), c.after);
        EXPECT_FALSE(toggle.isBusy());
    }
}

TEST(TabStrip, KeepsKeptPagesAndRemakesRecreatedOnesWhenShownAgainOrOnANewKey)
{
    TabStrip strip;
    int made[2] = {0, 0};
    strip.addTab(
        QStringLiteral("kept"), [&made] { ++made[0]; return new QWidget; }, TabStrip::Page::kept);
    strip.addTab(
        QStringLiteral("recreated"), [&made] { ++made[1]; return new QWidget; }, TabStrip::Page::recreated);
    EXPECT_EQ(made[0], 1); // the first tab is shown at once
    EXPECT_EQ(made[1], 0); // a page is made when first shown
    QWidget *kept = strip.page(0);
    strip.setCurrentIndex(1);
    QWidget *first = strip.page(1);
    strip.setCurrentIndex(0);
    strip.setCurrentIndex(1);
    EXPECT_EQ(strip.page(0), kept);
    EXPECT_EQ(made[0], 1);
    // Made once for each time it came to the front, and the return to the first tab made nothing,
    // as its kept page was still there.
    EXPECT_EQ(made[1], 2);
    EXPECT_NE(strip.page(1), first);
    // A new key remakes the page while it is being shown, with no tab change needed: the count
    // goes from 2 to 3.
    strip.setKey(1, 7);
    EXPECT_EQ(made[1], 3);
    strip.setKey(1, 7); // the same key again
    strip.setKey(0, 7); // a kept page ignores keys
    EXPECT_EQ(made[1], 3);
    EXPECT_EQ(made[0], 1);
    EXPECT_EQ(strip.pages()->currentWidget(), strip.page(1));

    // A tap on the selected tab and on another one.
    strip.resize(200, 45);
    std::vector<std::pair<int, bool>> taps;
    QObject::connect(&strip, &TabStrip::tapped, [&taps](int index, bool changed) { taps.emplace_back(index, changed); });
    // Two tabs share 200 pixels, 100 each. x = 150 hits tab 1, already selected, so changed is
    // false; x = 50 hits tab 0 and changes the selection.
    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(150, 20));
    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(50, 20));
    EXPECT_EQ(taps, (std::vector<std::pair<int, bool>>{{1, false}, {0, true}}));
}

// With 300 pixels and 3 tabs each takes 100, the right edge belonging to the next one: 99 is tab 0
// and 100 is tab 1. A point outside, such as 300 or -1, gives -1, and so does a strip without
// tabs, where there is nothing to divide by.
TEST(TabStrip, TabAtSplitsTheWidthEvenly)
{
    struct Case
    {
        int x, width, count, tab;
    };
    // clang-format off
    const Case cases[] = {{0, 300, 3, 0}, {99, 300, 3, 0}, {100, 300, 3, 1}, {299, 300, 3, 2}, {300, 300, 3, -1}, {-1, 300, 3, -1},
                          {10, 300, 0, -1}};
    // clang-format on
    for (const Case &c : cases)
        EXPECT_EQ(TabStrip::tabAt(c.x, c.width, c.count), c.tab) << c.x << " of " << c.width;
}

TEST(FastScrollArea, ReachedEndOnlyExactlyAtTheEndAndScrollsToARow)
{
    FastScrollArea area(80);
    auto *content = new QWidget;
    auto *rows = new QVBoxLayout(content);
    rows->setSpacing(0);
    rows->setContentsMargins(0, 0, 0, 0);
    // Twenty rows of 50 pixels without spacing or margins make 1000 pixels in a view 300 high, so
    // row n starts at 50 × n.
    for (int i = 0; i < 20; ++i) {
        auto *row = new QLabel(QString::number(i));
        row->setFixedHeight(50);
        rows->addWidget(row);
    }
    area.setWidget(content);
    area.resize(200, 300);
    area.show();
    // The layout and the scroll range are worked out while events run; the test needs a range
    // above 0 before it can scroll.
    QApplication::processEvents();
    int ends = 0;
    QObject::connect(&area, &FastScrollArea::reachedEnd, [&ends] { ++ends; });
    QScrollBar *bar = area.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // One step short of the end must not count as the end.
    bar->setValue(bar->maximum() - 1);
    EXPECT_EQ(ends, 0);
    bar->setValue(bar->maximum());
    EXPECT_EQ(ends, 1);
    bar->setValue(0);
    EXPECT_TRUE(area.scrollToRow(4));
    // Row 4 starts at 4 × 50 = 200, which lies within the range, so it comes to the very top.
    EXPECT_EQ(bar->value(), 200);
    // Rows count from 0 to 19, so 20 names no row and is refused.
    EXPECT_FALSE(area.scrollToRow(20));
    // Row 19 starts at 950, beyond the range, so the bar stops at its maximum; that is the second
    // arrival at the end, hence two signals in all.
    EXPECT_TRUE(area.scrollToRow(19)); // as far as the range goes
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(ends, 2);
}

TEST(FastScrollArea, WheelingUpAtTheTopAsksForARefresh)
{
    FastScrollArea area(80);
    area.setPullToRefresh(true);
    auto *content = new QWidget;
    // Higher than the view, so that wheeling down later really moves away from the top.
    content->setMinimumHeight(1000);
    area.setWidget(content);
    area.resize(200, 300);
    area.show();
    QApplication::processEvents();
    int refreshes = 0;
    QObject::connect(&area, &FastScrollArea::refreshRequested, [&refreshes] { ++refreshes; });
    // The event goes to the viewport, where a scroll area takes its wheel events. A positive dy
    // wheels up, and 120 is one notch of a common wheel.
    auto wheel = [&area](int dy) {
        QWheelEvent event(QPointF(10, 10), area.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(area.viewport(), &event);
    };
    // A single notch at the top is not enough; the second one in a row asks for the refresh.
    wheel(120);
    EXPECT_EQ(refreshes, 0);
    wheel(120);
    EXPECT_EQ(refreshes, 1);
    wheel(-120); // scrolled down: no refresh on the way back up until the top
    wheel(120);
    EXPECT_EQ(refreshes, 1);
}

TEST(HorizontalStrip, DraggingFollowsThePointerWithinTheRange)
{
    struct Case
    {
        int pressValue, pressX, x, maximum, value;
    };
    // The value is pressValue + pressX - x, kept between 0 and the maximum: 0 + 100 - 60 = 40, 40
    // + 100 - 150 = -10 becomes 0, 480 + 100 - 50 = 530 becomes 500, and with a maximum of 0
    // nothing moves.
    const Case cases[] = {{0, 100, 60, 500, 40}, {40, 100, 150, 500, 0}, {480, 100, 50, 500, 500}, {0, 100, 50, 0, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(HorizontalStrip::dragValue(c.pressValue, c.pressX, c.x, c.maximum), c.value);

    HorizontalStrip strip;
    auto *row = new QWidget;
    row->setFixedSize(1000, 80);
    auto *tile = new QPushButton(row);
    tile->setGeometry(0, 0, 200, 80);
    int taps = 0;
    QObject::connect(tile, &QPushButton::clicked, [&taps] { ++taps; });
    strip.setStripWidget(row);
    strip.resize(300, 80);
    strip.show();
    QApplication::processEvents();
    QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(150, 40));
    // Built by hand so that it names the left button as held. It is sent to the tile, not the
    // strip, so the strip has to notice drags that start on its children.
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 40), tile->mapToGlobal(QPointF(50, 40)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(tile, &move);
    QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(50, 40));
    // Pressed at 150 and moved to 50, the strip follows by 100.
    EXPECT_EQ(strip.horizontalScrollBar()->value(), 100);
    EXPECT_EQ(taps, 0); // a drag is no tap
    // Without a move between press and release the click still reaches the tile, also after the
    // strip has scrolled.
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(150, 40));
    EXPECT_EQ(taps, 1);
}

TEST(ExpandableRow, ATapOnTheTitleOpensAndClosesTheBody)
{
    ExpandableRow row(QStringLiteral("질문"), new QLabel(QStringLiteral("답")));
    // isVisible() is false for a child of a hidden parent, so the checks on the body mean
    // something only once the row is shown.
    row.show();
    EXPECT_FALSE(row.body()->isVisible());
    row.header()->click();
    EXPECT_TRUE(row.body()->isVisible());
    row.header()->click();
    EXPECT_FALSE(row.isExpanded());
}

TEST(PendingLink, TakesOnlyALinkNamingItsScreenAndLeavesAnotherScreens)
{
    AppSettingManager settings;
    GotoManager links(settings);
    ASSERT_TRUE(links.gotoParse(QStringLiteral("goto:?screen=faq&id=12")));
    // Asking for another screen must not use up the link: the screen is still "faq" afterwards and
    // the right one can take it.
    EXPECT_FALSE(PendingLink::take(links, QStringLiteral("event")).has_value());
    EXPECT_EQ(links.screen(), QStringLiteral("faq"));
    const auto taken = PendingLink::take(links, QStringLiteral("faq"));
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->id, 12);
    // Taking the link clears it, so a screen that asks a second time does not follow the same link
    // again.
    EXPECT_FALSE(PendingLink::take(links, QStringLiteral("faq")).has_value());
}

} // namespace
