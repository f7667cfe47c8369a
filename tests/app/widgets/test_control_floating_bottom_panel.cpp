#include "app/controllers/controller_floating_bottom_panel.h"
#include "app/widgets/controls/control_banner.h"
#include "app/widgets/controls/control_floating_bottom_panel.h"
#include "app/widgets/controls/control_radio_expand.h"
#include "app/widgets/controls/control_radio_player.h"
#include "app/widgets/controls/control_radio_player_marquee.h"
#include "tests/app/controllers/radio_player_fixture.h"
#include "tests/support/double_click.h"
#include "tests/support/paint_counter.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/page_route.h"

#include <QJsonObject>
#include <QPalette>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

using radio_player_testing::koreaMs;

namespace {

// The panel over the whole page of the application's window, over a page of its own, as on
// the main screen.
struct ShownPanel
{
    explicit ShownPanel(radio_player_testing::PlayingServices &s)
        : services(s)
    {
        context.provide<FloatingBottomPanelController>(&controller);
        s.services.show([this] {
            return new toolkit::PageRoute([this] {
                under = new QWidget;
                panel = new ControlFloatingBottomPanel(context, under);
                panel->resize(432, 768);
                return under;
            });
        });
        settle();
    }

    void settle() { services.services.settle(500); }
    QRect visible(const QWidget *part) const
    {
        return part->isVisibleTo(panel) ? QRect(part->mapTo(panel, QPoint(0, 0)), part->size()) & panel->rect() : QRect();
    }

    radio_player_testing::PlayingServices &services;
    FloatingBottomPanelController controller;
    toolkit::AppContext context = services.services.context;
    QWidget *under = nullptr;
    ControlFloatingBottomPanel *panel = nullptr;
};

} // namespace

// Floating: margin, chat slot, player bar and the built-in banner, 290 high; behind live the
// time-machine strip takes the chat slot's place; docked: the player bar alone, flush.
TEST(ControlFloatingBottomPanel, TheColumnFollowsTheStates)
{
    radio_player_testing::PlayingServices s(koreaMs(10, 40));
    ASSERT_TRUE(s.ready);
    ShownPanel shown(s);
    ControlFloatingBottomPanel *panel = shown.panel;
    const int w = panel->width();
    const int h = panel->height();

    EXPECT_EQ(panel->columnHeight(), 290);
    EXPECT_EQ(shown.visible(panel->player()), QRect(10, h - 10 - 60 - 100, w - 20, 100));
    EXPECT_EQ(shown.visible(panel->adverStrip()), QRect(10, h - 10 - 60, w - 20, 60));
    EXPECT_EQ(shown.visible(panel->chatSlot()).height(), 120);
    EXPECT_TRUE(shown.visible(panel->timeMachineStrip()).isEmpty());
    ASSERT_EQ(panel->adverStrip()->banners().size(), 1);
    EXPECT_EQ(panel->adverStrip()->banners().first().title, ControlFloatingBottomPanel::kBuiltInBannerTitle);
    // Taps above the column reach what lies under the panel.
    EXPECT_FALSE(panel->mask().contains(QPoint(w / 2, h - 291)));
    EXPECT_TRUE(panel->mask().contains(QPoint(w / 2, h - 200)));

    s.behindLive(20 * 1000);
    shown.settle();
    EXPECT_EQ(shown.controller.panelState(), FloatingBottomPanelState::inTimeMachine);
    EXPECT_EQ(shown.visible(panel->timeMachineStrip()).height(), RadioExpandControl::kHeight);
    EXPECT_TRUE(shown.visible(panel->chatSlot()).isEmpty());
    EXPECT_EQ(panel->columnHeight(), 10 + 60 + 100 + RadioExpandControl::kHeight);

    // LIVE in the strip: back to live, and the chat slot again.
    QTest::mouseClick(panel->timeMachineStrip()->liveButton(), Qt::LeftButton);
    s.settle();
    shown.settle();
    EXPECT_LT(s.player().secTimedMachine(), FloatingBottomPanelController::kTimeMachineFromMs);
    EXPECT_EQ(shown.controller.panelState(), FloatingBottomPanelState::inLive);
    EXPECT_EQ(shown.visible(panel->chatSlot()).height(), 120);
    s.behindLive(20 * 1000);
    shown.settle();

    shown.controller.toDock();
    shown.settle();
    EXPECT_EQ(panel->columnHeight(), 100);
    EXPECT_EQ(shown.visible(panel->player()), QRect(0, h - 100, w, 100));
    EXPECT_TRUE(shown.visible(panel->adverStrip()).isEmpty());
    EXPECT_TRUE(shown.visible(panel->timeMachineStrip()).isEmpty());
}

// The floating column's round corners over the page are drawn smooth at the window's pixel
// ratio (also in the run at ratio 2): the corner's edge pixels are partly the page's colour,
// partly the column's, and the pixel at the very corner is the page's.
TEST(ControlFloatingBottomPanel, TheColumnsCornersAreSmooth)
{
    radio_player_testing::PlayingServices s(koreaMs(10, 40));
    ASSERT_TRUE(s.ready);
    ShownPanel shown(s);
    // A dark page, so that the column's edge shows against it.
    shown.under->setAutoFillBackground(true);
    QPalette dark = shown.under->palette();
    dark.setColor(QPalette::Window, Qt::black);
    shown.under->setPalette(dark);
    shown.settle();
    ControlFloatingBottomPanel *panel = shown.panel;
    QWidget *window = panel->window();
    const int radius = ControlFloatingBottomPanel::kRadius;
    const QPoint corner = panel->mapTo(window, QPoint(10, panel->height() - panel->columnHeight()));
    const QImage shot = window->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 && std::abs(a.blue() - b.blue()) <= 8;
    };
    const QPoint first = (QPointF(corner) * ratio).toPoint();
    const int side = qRound(radius * ratio);
    const QColor page = shot.pixelColor(first);
    const QColor column = shot.pixelColor(first + QPoint(side, side));
    EXPECT_TRUE(near(page, Qt::black));
    EXPECT_FALSE(near(column, Qt::black));
    int partly = 0;
    for (int y = first.y(); y < first.y() + side; ++y) {
        for (int x = first.x(); x < first.x() + side; ++x)
            partly += !near(shot.pixelColor(x, y), page) && !near(shot.pixelColor(x, y), column) ? 1 : 0;
    }
    EXPECT_GT(partly, 0);
    // Presses still end at the whole pixels inside the corner.
    EXPECT_FALSE(panel->mask().contains(panel->mapFrom(window, corner + QPoint(1, 1))));
}

// Around midnight the strip's START and 30 s steps stop at the real start of the programme
// being heard, which began the day before: 22:00 for one ending at 24:00, 23:00 for one that
// runs on to 01:00, also while its morning part is heard.
TEST(ControlFloatingBottomPanel, TheTimeMachineStopsAtTheRealStartOfAProgrammeAcrossMidnight)
{
    const qint64 midnight = koreaMs(0, 0, 0, QDate(2026, 12, 15));
    constexpr qint64 second = 1000;
    constexpr qint64 hour = 3600 * second;
    using Button = QAbstractButton *(RadioExpandControl::*)() const;
    const Button start = &RadioExpandControl::startButton;
    const Button back = &RadioExpandControl::backButton;
    const Button forward = &RadioExpandControl::forwardButton;
    struct Press
    {
        qint64 clock; // from midnight, as every time here
        qint64 heard;
        Button button;
        qint64 lands;
    };
    struct Case
    {
        const char *what;
        radio_player_testing::DayOf day;
        std::vector<Press> presses;
    };
    const Case cases[] = {
        {"22:00-24:00",
         program_data_testing::dayEndingAtMidnight,
         {{-30 * second, -2 * hour + 10 * second, back, -2 * hour},
          {30 * second, -2 * hour + 10 * second, back, -2 * hour},
          {30 * second, -2 * hour + 10 * second, forward, -2 * hour + 40 * second},
          {60 * second, -20 * second, start, -2 * hour}}},
        {"23:00-01:00",
         program_data_testing::dayAcrossMidnight,
         {{-30 * second, -hour + 10 * second, back, -hour},
          {30 * second, -hour + 10 * second, back, -hour},
          {90 * second, 20 * second, back, -10 * second},
          {90 * second, 20 * second, forward, 50 * second},
          {90 * second, 20 * second, start, -hour}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        radio_player_testing::PlayingServices s(midnight - 3 * 60 * second, 0, c.day);
        ASSERT_TRUE(s.ready);
        ShownPanel shown(s);
        s.behindLive(20 * second);
        shown.settle();
        RadioExpandControl *strip = shown.panel->timeMachineStrip();
        ASSERT_FALSE(shown.visible(strip).isEmpty());
        for (const Press &p : c.presses) {
            SCOPED_TRACE(p.clock);
            s.services.settle(midnight + p.clock - s.now());
            testing_support::runTask(s.player().seekTo(midnight + p.heard));
            // The programme on air follows the moment heard, as on the player's next tick.
            s.player().notifyListeners();
            ASSERT_EQ(s.player().positionTime(), midnight + p.heard);
            QTest::mouseClick((strip->*p.button)(), Qt::LeftButton);
            s.settle();
            EXPECT_EQ(s.player().positionTime() - midnight, p.lands);
        }
    }
}

// The 30 s steps are steppers: each quick press through the window is one more step, the
// second press of a double click too.
TEST(ControlFloatingBottomPanel, EveryQuickPressOnAThirtySecondStepIsOneStep)
{
    radio_player_testing::PlayingServices s(koreaMs(10, 30), 0, radio_player_testing::wholeDay(QStringLiteral("음악캠프")));
    ASSERT_TRUE(s.ready);
    ShownPanel shown(s);
    s.behindLive(20 * 1000);
    shown.settle();
    RadioExpandControl *strip = shown.panel->timeMachineStrip();
    ASSERT_FALSE(shown.visible(strip).isEmpty());
    const auto advance = [&](int ms) { s.services.settle(ms); };
    const struct
    {
        const char *what;
        QAbstractButton *button;
        QList<testing_support::Press> presses;
        qint64 moved; // how much further behind live
    } cases[] = {
        {"back five times 200 ms apart", strip->backButton(), {{0, 1}, {200, 1}, {400, 1}, {600, 1}, {800, 1}}, 150 * 1000},
        {"back three times 150 ms apart", strip->backButton(), {{0, 1}, {150, 1}, {300, 1}}, 90 * 1000},
        {"forward double clicked 60 ms apart", strip->forwardButton(), {{0, 1}, {60, 1}}, -60 * 1000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 before = s.player().secTimedMachine();
        testing_support::press(c.button, c.presses, advance);
        s.settle();
        // Each step is taken from the moment heard as of the player's last tick (every 200 ms).
        EXPECT_NEAR(s.player().secTimedMachine(), before + c.moved, c.presses.size() * PlayerProvider::kTickMs);
        s.services.settle(1000); // clear of the next case's presses
    }
}

// While the time-shift stream opens (held by the engine, buffering), START and LIVE wait,
// but the 30 s steps take every press: five presses 200 ms apart make 150 s, and the stream
// is opened and sought once, for the last target.
TEST(ControlFloatingBottomPanel, TheThirtySecondStepsTakeEveryPressWhileTheStreamOpens)
{
    radio_player_testing::PlayingServices s(koreaMs(10, 30), 0, radio_player_testing::wholeDay(QStringLiteral("음악캠프")));
    ASSERT_TRUE(s.ready);
    ShownPanel shown(s);
    fakes::FakeMediaPlayer &engine = s.engine();
    const qint64 window = s.player().duration().count();
    engine.foldsOpening = true;
    engine.takeCalls();
    engine.seeks.clear();
    toolkit::fireAndForget(s.player().seekTo(s.now() - 20 * 1000), QStringLiteral("test"));
    engine.setBuffering(0);
    shown.settle();
    RadioExpandControl *strip = shown.panel->timeMachineStrip();
    ASSERT_FALSE(shown.visible(strip).isEmpty());
    EXPECT_TRUE(strip->isDisabledState());
    EXPECT_FALSE(strip->startButton()->isEnabled());
    EXPECT_FALSE(strip->liveButton()->isEnabled());
    EXPECT_TRUE(strip->backButton()->isEnabled());

    const qint64 before = s.player().secTimedMachine();
    testing_support::press(strip->backButton(), {{0, 1}, {200, 1}, {400, 1}, {600, 1}, {800, 1}},
                           [&](int ms) { s.services.settle(ms); });
    s.settle();
    const qint64 offset = s.player().secTimedMachine();
    EXPECT_NEAR(offset, before + 150 * 1000, 5 * PlayerProvider::kTickMs);
    EXPECT_TRUE(engine.seeks.isEmpty());

    engine.setBuffering(100);
    engine.setState({true, true, false, false});
    s.settle();
    EXPECT_EQ(engine.takeCalls().filter(QStringLiteral("open ")).size(), 1);
    ASSERT_EQ(engine.seeks.size(), 1);
    EXPECT_NEAR(engine.seeks.first(), window - offset, 3000); // not the first target's (window - 20 s)
    s.services.settle(PlayerProvider::kTickMs);
    EXPECT_FALSE(strip->isDisabledState());
}

// What moves in the panel (the subtitle's scrolling, the player's ticks) repaints nothing
// under the panel's column: the page under it costs nothing while the radio plays.
TEST(ControlFloatingBottomPanel, WhatMovesInItRepaintsNothingUnderIt)
{
    radio_player_testing::PlayingServices s(koreaMs(10, 40));
    ASSERT_TRUE(s.ready);
    s.programs().onReceiveOnairSongData(
        QJsonObject{{"Artist", QStringLiteral("가수")}, {"Title", QStringLiteral("아주 긴 제목의 노래가 흘러가며 자리를 넘칩니다")}}, 0, 0);
    ShownPanel shown(s);
    const auto drawn = [&] {
        s.services.settle(PlayerProvider::kTickMs);
        testing_support::waitUntil([] { return false; }, 30);
    };
    drawn();
    testing_support::PaintCounter under;
    shown.under->installEventFilter(&under);
    testing_support::PaintCounter moving;
    shown.panel->player()->subtitle()->installEventFilter(&moving);
    for (int i = 0; i < 5; ++i)
        drawn();
    EXPECT_GT(moving.paints, 0);
    EXPECT_EQ(under.paints, 0);
}
