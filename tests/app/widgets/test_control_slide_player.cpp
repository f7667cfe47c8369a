#include "app/controllers/controller_control_slide_player.h"
#include "app/controllers/controller_floating_bottom_panel.h"
#include "app/widgets/controls/control_floating_bottom_panel.h"
#include "app/widgets/controls/control_podcast_player.h"
#include "app/widgets/controls/control_radio_player.h"
#include "app/widgets/controls/control_radio_player_marquee.h"
#include "app/widgets/controls/control_slide_player.h"
#include "app/widgets/controls/control_slide_player_p.h"
#include "app/widgets/controls/control_sliding_up_panel.h"
#include "app/widgets/panels/panel_podcast_detail.h"
#include "tests/app/controllers/radio_player_fixture.h"
#include "tests/app/widgets/after_the_end.h"
#include "tests/support/paint_counter.h"
#include "tests/support/test_images.h"
#include "toolkit/page_route.h"

#include <QGraphicsOpacityEffect>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using radio_player_testing::koreaMs;
using testing_support::runTask;

namespace {

constexpr int kW = 432;
constexpr int kH = 768;

// The floating bottom panel with the slide player on a page of the window's size, as on the
// main screen (whose bottom bar lies over the panel's lower edge), the radio playing.
struct SlidePlayerScreen
{
    SlidePlayerScreen()
        : s(koreaMs(10, 30))
        , controller(s.player(), s.services.root.myDataManager())
    {
        context.provide<FloatingBottomPanelController>(&dock);
        context.provide<ControllerControlSlidePlayer>(&controller);
        s.services.show([this] {
            return new toolkit::PageRoute([this] {
                page = new QWidget;
                page->setAutoFillBackground(true);
                bottomPanel = new ControlFloatingBottomPanel(context, page);
                bottomPanel->resize(kW, kH);
                laidOver = new QWidget(page);
                laidOver->setGeometry(0, kH - 10, kW, 10);
                return page;
            });
        });
        settle();
    }

    void settle(qint64 ms = 500) { s.services.settle(ms); }
    ControlSlidePlayer &slide() const { return *bottomPanel->slidePlayer(); }
    ControlSlidingUpPanel &panel() const { return *slide().panel(); }
    void play(int itemID)
    {
        PodcastPanelData data;
        data.program.progID = 11003;
        data.program.progName = QStringLiteral("아침 뉴스 브리핑");
        data.episode.itemID = itemID;
        data.episode.itemTitle = QStringLiteral("%1회").arg(itemID);
        const QString url = s.services.env.server.origin().toString() + QStringLiteral("/podcast/11003/%1.mp3").arg(itemID);
        runTask(controller.setPodcastSrc(url, PlayingContentInfo{data.program.progName, data.episode.itemTitle, {}}, data));
    }
    // The episode in the docked panel, its panel opened.
    void playDocked(int itemID)
    {
        dock.toDock();
        settle();
        play(itemID);
        settle(ControlSlidingUpPanel::kAnimationMs + 100);
    }
    // A drag with the mouse on the panel's shown layer: press, move by dy pixels (upwards
    // positive, measured on the screen while the panel moves), release.
    void press()
    {
        grip = slide().playerBar()->isVisible() ? static_cast<QWidget *>(slide().playerBar()) : slide().podcastPlayer();
        const QPoint at = grip->mapFrom(&panel(), QPoint(kW / 2, 40));
        pressedAt = grip->mapToGlobal(QPointF(at));
        QTest::mousePress(grip, Qt::LeftButton, {}, at);
    }
    void moveBy(int dy)
    {
        const QPointF global = pressedAt - QPointF(0, dy);
        QMouseEvent move(QEvent::MouseMove, grip->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grip, &move);
    }
    void release() { QTest::mouseRelease(grip, Qt::LeftButton, {}, grip->mapFromGlobal(pressedAt).toPoint()); }
    void drag(int dy)
    {
        press();
        moveBy(dy / 2);
        moveBy(dy);
        release();
    }
    static double opacityOf(const QWidget *layer)
    {
        if (!layer || !layer->isVisible())
            return 0.0;
        const auto *effect = qobject_cast<const QGraphicsOpacityEffect *>(layer->graphicsEffect());
        return effect ? effect->opacity() : 1.0;
    }

    radio_player_testing::PlayingServices s;
    FloatingBottomPanelController dock;
    ControllerControlSlidePlayer controller;
    toolkit::AppContext context = s.services.context;
    QWidget *page = nullptr;
    ControlFloatingBottomPanel *bottomPanel = nullptr;
    QWidget *laidOver = nullptr;
    QPointer<QWidget> grip;
    QPointF pressedAt;
};

// Collapsed it is the player bar on the slot, inset on the right while the panel floats and
// shadowed once docked; the bottom bar laid over the page later stays over it; while the
// radio plays a drag does not move it.
TEST(ControlSlidePlayer, CollapsedItIsThePlayerBarOnTheSlotAndTheRadioCannotBePulled)
{
    SlidePlayerScreen screen;
    ASSERT_TRUE(screen.s.ready);
    ASSERT_NE(screen.bottomPanel->slidePlayer(), nullptr);
    EXPECT_EQ(screen.bottomPanel->player(), screen.slide().playerBar());
    ASSERT_NE(screen.slide().panel(), nullptr);
    EXPECT_EQ(screen.panel().parentWidget(), screen.page);
    EXPECT_FALSE(screen.controller.isDraggable());

    const QRect floatingSlot(10, kH - 10 - 60 - 100, kW - 20, 100);
    EXPECT_EQ(screen.panel().geometry(), floatingSlot);
    EXPECT_EQ(screen.slide().playerBar()->geometry(), QRect(0, 0, kW - 20 - 20, 100));
    EXPECT_FALSE(screen.slide().hasShadow());
    EXPECT_FALSE(screen.slide().shadow()->isVisible());
    const QObjectList &layers = screen.page->children();
    EXPECT_LT(layers.indexOf(screen.bottomPanel), layers.indexOf(screen.slide().panel()));
    EXPECT_LT(layers.indexOf(screen.slide().panel()), layers.indexOf(screen.laidOver));

    screen.dock.toDock();
    screen.settle();
    EXPECT_EQ(screen.panel().geometry(), QRect(0, kH - 100, kW, 100));
    EXPECT_EQ(screen.slide().playerBar()->width(), kW);
    EXPECT_TRUE(screen.slide().shadow()->isVisible());
    EXPECT_TRUE(screen.slide().shadow()->geometry().contains(QRect(0, kH - 100 - SlidePlayerShadow::kReach, kW, 1)));

    screen.drag(300);
    screen.settle();
    EXPECT_EQ(screen.panel().position(), 0.0);
    EXPECT_EQ(screen.controller.panelPosition(), 0.0);
    EXPECT_EQ(screen.slide().podcastPlayer(), nullptr);
}

// An episode opens the panel to the page's height less the bottom bar's; dragged, the bar
// fades out over the first quarter of the way and the podcast player in over the second
// half, a faded-out layer taking no input; a release past the middle settles open.
TEST(ControlSlidePlayer, AnEpisodeOpensThePodcastPlayerAndTheDragFadesBetweenTheLayers)
{
    SlidePlayerScreen screen;
    ASSERT_TRUE(screen.s.ready);
    screen.playDocked(30025);
    EXPECT_TRUE(screen.controller.isDraggable());
    EXPECT_TRUE(screen.controller.isPanelAttachedAndOpen());
    EXPECT_EQ(screen.panel().geometry(), QRect(0, ControlSlidePlayer::kOpenReserve, kW, kH - ControlSlidePlayer::kOpenReserve));
    ASSERT_NE(screen.slide().podcastPlayer(), nullptr);
    ASSERT_NE(screen.slide().podcastPlayer()->detail(), nullptr);
    EXPECT_EQ(screen.slide().podcastPlayer()->detail()->title()->text(), QStringLiteral("30025회"));
    EXPECT_EQ(screen.slide().podcastPlayer()->height(), kH - ControlSlidePlayer::kOpenReserve);
    EXPECT_FALSE(screen.slide().playerBar()->isVisible());
    EXPECT_EQ(screen.panel().radius(), ControlSlidePlayer::kOpenRadius);
    // The podcast player's own ground does not square the rounded corners.
    EXPECT_FALSE(screen.panel().mask().contains(QPoint(1, 1)));
    EXPECT_TRUE(screen.panel().mask().contains(QPoint(kW / 2, 1)));

    // The panel's position -> (player bar, podcast player) opacity.
    const struct
    {
        double position;
        double bar;
        double podcast;
    } steps[] = {{0.0, 1.0, 0.0}, {0.125, 0.5, 0.0}, {0.25, 0.0, 0.0}, {0.75, 0.0, 0.5}, {1.0, 0.0, 1.0}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.position);
        screen.panel().setPosition(step.position);
        EXPECT_NEAR(SlidePlayerScreen::opacityOf(screen.slide().playerBar()), step.bar, 1e-3);
        EXPECT_NEAR(SlidePlayerScreen::opacityOf(screen.slide().podcastPlayer()), step.podcast, 1e-3);
        EXPECT_NEAR(screen.panel().radius(), ControlSlidePlayer::kOpenRadius * step.podcast, 1e-3);
    }

    // Collapsed by hand, then pulled up past the middle with the mouse.
    screen.controller.closePanel();
    screen.settle(ControlSlidingUpPanel::kAnimationMs + 100);
    EXPECT_EQ(screen.panel().height(), 100);
    EXPECT_TRUE(screen.slide().playerBar()->isVisible());
    EXPECT_FALSE(screen.slide().podcastPlayer()->isVisible());
    EXPECT_TRUE(screen.panel().mask().isEmpty());
    const int span = kH - ControlSlidePlayer::kOpenReserve - 100;
    screen.press();
    screen.moveBy(span * 3 / 10);
    screen.moveBy(span * 6 / 10);
    EXPECT_NEAR(screen.panel().position(), 0.6, 0.01);
    EXPECT_NEAR(screen.controller.panelPosition(), 0.6, 0.01);
    screen.release();
    screen.settle(ControlSlidingUpPanel::kAnimationMs + 100);
    EXPECT_TRUE(screen.controller.isPanelAttachedAndOpen());
    EXPECT_EQ(screen.controller.aniValue(), 1.0);
}

// Open on the replies, the episode ends: the panel stays open; the radio coming back (a
// channel change) collapses it and closes the replies, and it can no longer be pulled.
TEST(ControlSlidePlayer, TheEndOfTheEpisodeLeavesItOpenAndTheRadioCollapsesIt)
{
    SlidePlayerScreen screen;
    ASSERT_TRUE(screen.s.ready);
    screen.playDocked(30023);
    QTest::mouseClick(screen.slide().podcastPlayer()->detail()->replyButton(), Qt::LeftButton);
    ASSERT_TRUE(screen.controller.isShowReplyPage());
    EXPECT_TRUE(screen.slide().playerBar()->testAttribute(Qt::WA_TransparentForMouseEvents));

    screen.s.engine().setDuration(60000);
    screen.s.engine().complete();
    screen.settle(PlayerProvider::kTickMs * 3);
    EXPECT_TRUE(screen.controller.isPanelAttachedAndOpen());
    EXPECT_TRUE(screen.controller.isDraggable());
    EXPECT_TRUE(screen.controller.isShowReplyPage());

    runTask(screen.s.player().onStationChange());
    screen.settle(PlayerProvider::kTickMs + ControlSlidingUpPanel::kAnimationMs + 100);
    EXPECT_EQ(screen.panel().position(), 0.0);
    EXPECT_EQ(screen.panel().height(), 100);
    EXPECT_FALSE(screen.controller.isShowReplyPage());
    EXPECT_FALSE(screen.controller.isDraggable());
    EXPECT_FALSE(screen.panel().isDraggable());
    EXPECT_TRUE(screen.slide().playerBar()->isVisible());
    EXPECT_FALSE(screen.slide().playerBar()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(ControlSlidePlayer, EveryControlOfThePodcastPlayerPlaysTheEpisodeAgainAfterItsEnd)
{
    SlidePlayerScreen screen;
    ASSERT_TRUE(screen.s.ready);
    screen.playDocked(30025);
    after_the_end::everyControlPlaysAgain(screen.s, [&]() -> ControlRadioPlayer * {
        ControlPodcastPlayer *podcast = screen.slide().podcastPlayer();
        return podcast && podcast->isVisible() ? podcast->playerBar() : nullptr;
    });
}

// What moves in the collapsed player bar (the subtitle's scrolling, the player's ticks)
// repaints nothing of the page under the panel.
TEST(ControlSlidePlayer, TheBarsTicksRepaintNothingUnderIt)
{
    SlidePlayerScreen screen;
    ASSERT_TRUE(screen.s.ready);
    screen.s.programs().onReceiveOnairSongData(
        QJsonObject{{"Artist", QStringLiteral("가수")}, {"Title", QStringLiteral("아주 긴 제목의 노래가 흘러가며 자리를 넘칩니다")}}, 0, 0);
    const auto drawn = [&] {
        screen.settle(PlayerProvider::kTickMs);
        testing_support::waitUntil([] { return false; }, 30);
    };
    drawn();
    testing_support::PaintCounter under;
    screen.page->installEventFilter(&under);
    testing_support::PaintCounter moving;
    screen.slide().playerBar()->subtitle()->installEventFilter(&moving);
    for (int i = 0; i < 5; ++i)
        drawn();
    EXPECT_GT(moving.paints, 0);
    EXPECT_EQ(under.paints, 0);
}

// Minimised where no window manager answers (a kiosk), the window stays on the screen and no
// show follows the window system's hide: the player bar stays drawn on its panel as the
// window system leaves it, and so after the window is restored.
TEST(ControlSlidePlayer, AWindowMinimisedWithoutAWindowManagerKeepsItsPlayerBar)
{
    SlidePlayerScreen screen;
    ASSERT_TRUE(screen.s.ready);
    QWidget *window = screen.page->window();
    const QRect slot(screen.panel().mapTo(window, QPoint(0, 0)), screen.panel().size());
    const testing_support::MinimisedLook look = testing_support::lookThroughMinimise(window, slot);
    ASSERT_GT(look.coloursBefore, 10) << "the bar drew nothing";
    // The bar as it was, but for its subtitle scrolling meanwhile.
    EXPECT_LT(look.minimised, 0.05) << "the floating panel lost its player bar";
    EXPECT_LT(look.restored, 0.05);
}

TEST(ControlSlidePlayer, TheOpenHeightNeverReachesAboveTheHost)
{
    const struct
    {
        int host;
        int slotBottom;
        int open;
    } cases[] = {{768, 712, 712}, {768, 768, 712}, {768, 642, 642}, {40, 40, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(ControlSlidePlayer::openHeight(c.host, c.slotBottom), c.open) << c.host << ' ' << c.slotBottom;
}

} // namespace
