#include "app/widgets/controls/control_bottom_navigation_bar.h"
#include "app/widgets/controls/control_radio_player_marquee.h"
#include "testkit/fake_time.h"
#include "toolkit/change_notifier.h"

#include <QAbstractButton>
#include <QPaintEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using Bar = ControlBottomNavigationBar;

// The main screen's side: the selected tab, which a switch may change or refuse.
struct FakeMainScreen
{
    toolkit::ChangeNotifier notifier;
    int index = Bar::kOnAirTab;
    bool refuse = false;
    QList<int> asked;

    Bar::Binding binding()
    {
        return Bar::Binding{
            [this] { return index; },
            [this](QWidget *, int wanted) {
                asked.append(wanted);
                if (!refuse) {
                    index = wanted;
                    notifier.notifyListeners();
                }
            },
            &notifier,
        };
    }
};

// Collects the rectangles painted in the watched widgets.
class PaintLog : public QObject
{
public:
    QList<std::pair<QObject *, QRect>> painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted.append({watched, static_cast<QPaintEvent *>(event)->rect()});
        return false;
    }
};

class BottomBar : public ::testing::Test
{
protected:
    BottomBar()
    {
        page = new QWidget(&holder);
        bar = std::make_unique<Bar>(screen.binding(), &holder);
        bar->resize(kWidth, bar->sizeHint().height());
        holder.resize(bar->size());
        page->resize(bar->size());
        holder.show();
        time.advance(0);
    }

    // Lays a subtitle too long for its line above the bar, as the on-air screen does, and lets
    // a second pass so that it scrolls and the bar's circle cycles.
    void showScrollingAbove(RadioSubtitleMarquee &subtitle)
    {
        holder.resize(kWidth, kSubtitleHeight + bar->height());
        bar->move(0, kSubtitleHeight);
        subtitle.setGround(Qt::white);
        subtitle.setGeometry(0, 0, kWidth, kSubtitleHeight);
        subtitle.setText(QStringLiteral("여러분께서는 지금 음악캠프를 듣고 계십니다."));
        subtitle.show();
        time.advance(1000);
    }

    static constexpr int kWidth = 400;
    static constexpr int kSubtitleHeight = 24;
    fakes::VirtualTime time;
    FakeMainScreen screen;
    QWidget holder;          // what the bar lies on
    QWidget *page = nullptr; // beside the bar in the holder, under it
    std::unique_ptr<Bar> bar;
};

TEST(BottomBarGeometry, APointFindsItsTab)
{
    const QSize size(400, Bar::kRaise + Bar::kBarHeight);
    struct Case
    {
        QPointF point;
        std::optional<int> tab;
    };
    const Case cases[] = {
        {{0, 15}, 0},
        {{79.9, 70}, 0},
        {{80, 40}, 1},
        {{200, 40}, 2},
        {{319.9, 40}, 3},
        {{399, 70}, 4},
        {{200, 0.5}, 2},
        {{200 - 29, 15}, 2},
        {{150, 14}, std::nullopt},
        {{200 - 25, 3}, std::nullopt}, // beside the bump, above the bar
        {{5, 5}, std::nullopt},
        {{-1, 40}, std::nullopt},
        {{400, 40}, std::nullopt},
        {{200, 71}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Bar::tabAt(size, c.point), c.tab) << c.point.x() << "," << c.point.y();
    EXPECT_EQ(Bar::tabRect(size, 2), QRect(160, 0, 80, 71));
    EXPECT_EQ(Bar::tabRect(size, 4), QRect(320, 15, 80, 56));
}

TEST(BottomBarGeometry, TheOnAirColourRunsThroughTheFourAccentsEveryFourSeconds)
{
    const auto &c = Bar::kCycleColors;
    const QColor blueToGreen((c[0].red() + c[1].red() + 1) / 2, (c[0].green() + c[1].green() + 1) / 2,
                             (c[0].blue() + c[1].blue() + 1) / 2);
    const std::pair<qint64, QColor> cases[] = {
        {0, c[0]},
        {500, blueToGreen},
        {1000, c[1]},
        {2000, c[2]},
        {3000, c[3]},
        {4000, c[0]},
        {4500, blueToGreen},
        {9000, c[1]},
    };
    for (const auto &[ms, colour] : cases) {
        const QColor shown = Bar::onAirColorAt(ms);
        EXPECT_LE(std::abs(shown.red() - colour.red()) + std::abs(shown.green() - colour.green()) + std::abs(shown.blue() - colour.blue()), 1)
            << ms << " ms: " << shown.name().toStdString();
    }
}

TEST_F(BottomBar, ATapAsksTheMainScreenWhichDecidesTheTabShown)
{
    ASSERT_EQ(bar->currentIndex(), Bar::kOnAirTab);
    QAbstractButton *my = bar->findChild<QAbstractButton *>(QStringLiteral("bottomTab3"));
    ASSERT_NE(my, nullptr);
    screen.refuse = true; // a login question, say
    QTest::mouseClick(my, Qt::LeftButton, {}, my->rect().center());
    EXPECT_EQ(screen.asked, QList<int>{3});
    EXPECT_EQ(bar->currentIndex(), Bar::kOnAirTab);

    screen.refuse = false;
    QAbstractButton *events = bar->findChild<QAbstractButton *>(QStringLiteral("bottomTab0"));
    QTest::mouseClick(events, Qt::LeftButton, {}, events->rect().center());
    EXPECT_EQ(screen.asked, (QList<int>{3, 0}));
    EXPECT_EQ(bar->currentIndex(), 0);

    // Beside the bump, above the bar, nothing is pressed.
    QAbstractButton *onAir = bar->tab(Bar::kOnAirTab);
    QTest::mouseClick(onAir, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(screen.asked, (QList<int>{3, 0}));
    QTest::mouseClick(onAir, Qt::LeftButton, {}, onAir->rect().center());
    EXPECT_EQ(screen.asked, (QList<int>{3, 0, 2}));
}

TEST_F(BottomBar, TheColourCycleRedrawsOnlyTheCircleAndOnlyWhileShown)
{
    PaintLog log;
    holder.installEventFilter(&log);
    page->installEventFilter(&log);
    bar->installEventFilter(&log);
    for (int i = 0; i < Bar::kTabCount; ++i)
        bar->tab(i)->installEventFilter(&log);
    QWidget *disc = bar->findChild<QWidget *>(QStringLiteral("bottomOnAirDisc"));
    ASSERT_NE(disc, nullptr);
    disc->installEventFilter(&log);
    time.advance(1000);
    EXPECT_EQ(bar->onAirColor(), Bar::kCycleColors[1]);

    // The disc alone, around the circle and inside the bump: nothing under it draws again.
    ASSERT_FALSE(log.painted.isEmpty());
    const QRectF bump = Bar::bumpRect(bar->width());
    for (const auto &[widget, rect] : log.painted) {
        EXPECT_EQ(widget, disc);
        const QRectF inBar = QRectF(rect.translated(disc->mapTo(bar.get(), QPoint(0, 0))));
        EXPECT_TRUE(inBar.contains(Bar::circleRect(bar->width())) && bump.contains(inBar));
    }
    // Ten steps a second, not one per ticker frame.
    EXPECT_LE(log.painted.size(), 1000 / Bar::kCycleFrameMs + 1);

    // What the listener sees: the circle in the colour of the moment, on the bump's white.
    const QImage shown = holder.grab().toImage();
    const QRectF circle = Bar::circleRect(bar->width());
    EXPECT_EQ(QColor(shown.pixel(QPointF(circle.left() + 4, circle.center().y()).toPoint())), Bar::kCycleColors[1]);
    EXPECT_EQ(QColor(shown.pixel(QPointF(circle.left() - 2, circle.center().y()).toPoint())), QColor(Qt::white));

    bar->hide();
    EXPECT_FALSE(bar->isCycling());
    EXPECT_EQ(time.scheduler.pendingCount(), 0);
    bar->show();
    EXPECT_TRUE(bar->isCycling());
    bar.reset();
    EXPECT_EQ(time.scheduler.pendingCount(), 0);
}

// With the subtitle scrolling in the same window, a colour step of the circle lands in one of
// the subtitle's frames: the window draws no frame for the circle alone, and both still move
// at their own pace.
TEST_F(BottomBar, TheColourStepsLandInTheScrollingSubtitlesFrames)
{
    struct FrameLog : QObject
    {
        QObject *window = nullptr;
        QObject *subtitle = nullptr;
        QObject *disc = nullptr;
        int frames = 0;
        int subtitlePaints = 0;
        int discPaints = 0;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (watched == window && event->type() == QEvent::UpdateRequest)
                ++frames;
            if (event->type() == QEvent::Paint) {
                subtitlePaints += watched == subtitle;
                discPaints += watched == disc;
            }
            return false;
        }
    } log;
    RadioSubtitleMarquee subtitle(&holder);
    showScrollingAbove(subtitle);
    ASSERT_TRUE(subtitle.isScrolling() && bar->isCycling());

    log.window = &holder;
    log.subtitle = &subtitle;
    log.disc = bar->findChild<QWidget *>(QStringLiteral("bottomOnAirDisc"));
    ASSERT_NE(log.disc, nullptr);
    holder.installEventFilter(&log);
    subtitle.installEventFilter(&log);
    log.disc->installEventFilter(&log);
    time.advance(2000);

    EXPECT_NEAR(log.subtitlePaints, 2000 / RadioSubtitleMarquee::kFrameMs, 1);
    EXPECT_NEAR(log.discPaints, 2000 / Bar::kCycleFrameMs, 1);
    EXPECT_EQ(log.frames, log.subtitlePaints) << log.discPaints << " colour steps";
}

// The scrolling subtitle and the circle's colour cycle count time passing: the wall clock set
// back (a network-time correction, a manual change) or forward neither stops them for the
// step's length nor moves them on by it.
TEST_F(BottomBar, TheSubtitleAndTheColourCycleMoveOnWhenTheWallClockIsSet)
{
    struct PaintCount : QObject
    {
        QObject *disc = nullptr;
        int discPaints = 0;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            discPaints += watched == disc && event->type() == QEvent::Paint;
            return false;
        }
    } count;
    RadioSubtitleMarquee subtitle(&holder);
    showScrollingAbove(subtitle);
    ASSERT_TRUE(subtitle.isScrolling() && bar->isCycling());
    count.disc = bar->findChild<QWidget *>(QStringLiteral("bottomOnAirDisc"));
    ASSERT_NE(count.disc, nullptr);
    count.disc->installEventFilter(&count);

    // How far the line moved between two frames, in pixels; -1 when by none of 0 to 5.
    const QRect middle(40, 0, kWidth - 80, kSubtitleHeight); // off the faded ends
    const auto line = [&] { return subtitle.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(middle); };
    const auto movedBy = [&](const QImage &before, const QImage &after) {
        const int width = middle.width() - 5;
        for (int d = 0; d <= 5; ++d) {
            if (after.copy(0, 0, width, after.height()) == before.copy(d, 0, width, before.height()))
                return d;
        }
        return -1;
    };

    for (const fakes::WallClockStep &step : fakes::kWallClockSteps) {
        SCOPED_TRACE(step.what);
        QImage before = line();
        time.clock.step(step.stepMs);
        count.discPaints = 0;
        for (int frame = 0; frame < 1000 / RadioSubtitleMarquee::kFrameMs; ++frame) {
            time.advance(RadioSubtitleMarquee::kFrameMs);
            const QImage after = line();
            const int moved = movedBy(before, after);
            EXPECT_TRUE(moved == 2 || moved == 3) << "frame " << frame << " moved by " << moved;
            before = after;
        }
        EXPECT_NEAR(count.discPaints, 1000 / Bar::kCycleFrameMs, 1);
    }
}

} // namespace
