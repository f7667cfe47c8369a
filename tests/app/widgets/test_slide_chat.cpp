/*
 * Tests the sliding chat in three layers: the panel that is dragged between two heights, the
 * controller that turns its position into fades and dock movement, and the view that swaps a
 * preview for the full board. The panel reports each position to the controller, which drives the
 * dock and asks the panel to open or close. A fake dock stands for the floating bottom panel and
 * virtual time runs the animations, so time has to be advanced before an end position is checked.
 * The view tests add where the panel lies in relation to its slot and to other layers.
 */
#include "app/controllers/control_emoji_container_messenger.h"
#include "app/controllers/controller_control_slide_chat.h"
#include "app/widgets/controls/control_slide_chat.h"
#include "app/widgets/controls/control_sliding_up_panel.h"
#include "app/widgets/panels/panel_board.h"
#include "app/widgets/panels/panel_board_preview.h"
#include "testkit/fake_time.h"
#include "tests/app/widgets/chat_fixture.h"
#include "tests/support/test_images.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace chat_testing;

namespace {

// The floating bottom panel as the slide chat sees it.
class FakeDock : public SlideChatDock
{
public:
    // Fired by the tests themselves. Changing a field below tells nobody, so a test sets its
    // fields first and then notifies.
    toolkit::ChangeNotifier changes;
    double padding = 170;
    bool requested = false;
    bool chatClosed = false;
    double dock = 0.0;
    bool showing = true;
    QStringList calls;

    toolkit::ChangeNotifier &notifier() override { return changes; }
    bool panelShowing() const override { return showing; }
    double innerChatPaddingSize() const override { return padding; }
    bool dockRequested() const override { return requested; }
    bool isChatPanelClose() const override { return chatClosed; }
    double dockValue() const override { return dock; }
    void setDockValue(double value) override { dock = value; }
    // Jumps to the end at once instead of animating, and notes the call. The tests can so tell a
    // run to the end from values set step by step while sliding.
    void dockForward() override
    {
        calls.append(QStringLiteral("forward"));
        dock = 1.0;
    }
    void dockReverse() override
    {
        calls.append(QStringLiteral("reverse"));
        dock = 0.0;
    }
};

// A panel on its own in a 432 by 768 host, without a controller for the chat: its callbacks only
// record positions and count the arrivals at either end.
struct PanelFixture
{
    PanelFixture()
    {
        host.resize(432, 768);
        ControlSlidingUpPanel::Options options;
        options.minHeight = 120;
        options.maxHeight = 420;
        options.radius = 20;
        options.onPanelSlide = [this](double p) { slides.append(p); };
        options.onPanelOpened = [this] { ++opened; };
        options.onPanelClosed = [this] { ++closed; };
        panel = new ControlSlidingUpPanel(options, &controller, &host);
        // The anchor ends at 758, ten pixels above the host's bottom, so the tests notice if the
        // panel stands on the host's edge instead of the anchor's.
        panel->setAnchor(QRect(0, 768 - 130, 432, 120));
        host.show();
    }

    fakes::VirtualTime time;
    QWidget host;
    SlidingUpPanelController controller;
    ControlSlidingUpPanel *panel;
    QList<double> slides;
    int opened = 0;
    int closed = 0;
};

TEST(SlidingUpPanel, HeightsAndPositions)
{
    const struct
    {
        double position;
        // The height is 120 plus 300 times the position, so 0.5 gives 270. Positions outside 0 to
        // 1 are held at the ends: -0.5 still gives 120 and 1.5 gives 420.
        int height;
    } cases[] = {{0.0, 120}, {0.5, 270}, {1.0, 420}, {-0.5, 120}, {1.5, 420}};
    for (const auto &c : cases)
        EXPECT_EQ(ControlSlidingUpPanel::heightAt(c.position, 120, 420), c.height) << c.position;
    // The way back from height to position: (195 - 120) / 300 is 0.25, and a height below the
    // minimum counts as closed.
    EXPECT_DOUBLE_EQ(ControlSlidingUpPanel::positionAt(195, 120, 420), 0.25);
    EXPECT_DOUBLE_EQ(ControlSlidingUpPanel::positionAt(50, 120, 420), 0.0);
    // With equal heights there is no range to divide by, and the panel counts as closed.
    EXPECT_DOUBLE_EQ(ControlSlidingUpPanel::positionAt(300, 120, 120), 0.0);
}

TEST(SlidingUpPanel, ADragMovesItAndTheReleaseSettlesAtTheNearerEnd)
{
    PanelFixture f;
    EXPECT_EQ(f.panel->geometry(), QRect(0, 768 - 10 - 120, 432, 120));
    const QPoint grip(200, 60);
    QTest::mousePress(f.panel, Qt::LeftButton, {}, grip);
    // Moves the pointer up by 105 of the 300 pixels between the heights, which makes the position
    // 0.35 and the height 120 + 105 = 225.
    QMouseEvent move(QEvent::MouseMove, QPointF(grip - QPoint(0, 105)), f.panel->mapToGlobal(QPointF(grip - QPoint(0, 105))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.panel, &move);
    ASSERT_FALSE(f.slides.isEmpty());
    EXPECT_NEAR(f.slides.last(), 0.35, 1e-9);
    EXPECT_EQ(f.panel->height(), 225);
    // The panel grows upwards only. QRect::bottom() is the last row inside, so an edge at 758
    // reads as 757.
    EXPECT_EQ(f.panel->geometry().bottom(), 768 - 11);
    // Let go at 0.35, less than half way, so it falls back to the closed end. That counts as a
    // close although the panel had never been fully open.
    QTest::mouseRelease(f.panel, Qt::LeftButton, {}, grip - QPoint(0, 105));
    f.time.advance(400);
    EXPECT_EQ(f.panel->position(), 0.0);
    EXPECT_EQ(f.closed, 1);
    EXPECT_EQ(f.opened, 0);

    f.controller.open();
    f.time.advance(ControlSlidingUpPanel::kAnimationMs + 50);
    EXPECT_TRUE(f.controller.isPanelOpen());
    EXPECT_EQ(f.opened, 1);
    EXPECT_EQ(f.panel->height(), 420);
    // Positions in between were told on the way.
    EXPECT_GT(f.slides.size(), 5);

    // A drag whose release was lost ends at the next move without a button.
    QTest::mousePress(f.panel, Qt::LeftButton, {}, grip);
    // From the open height of 420 a pull of 200 pixels down leaves 220, a position of about 0.33,
    // so the closed end is the nearer one once the drag ends.
    QMouseEvent down(QEvent::MouseMove, QPointF(grip + QPoint(0, 200)), f.panel->mapToGlobal(QPointF(grip + QPoint(0, 200))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.panel, &down);
    EXPECT_TRUE(f.panel->isDragging());
    // A move with no button held means that the release went elsewhere. Without ending the drag
    // here the panel would stay stuck to the pointer.
    QMouseEvent lost(QEvent::MouseMove, QPointF(grip), f.panel->mapToGlobal(QPointF(grip)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(f.panel, &lost);
    EXPECT_FALSE(f.panel->isDragging());
    f.time.advance(400);
    EXPECT_TRUE(f.controller.isPanelClosed());
}

// The controller on the fake dock. Without attach() it has no panel and only its own arithmetic is
// tested; with it, a real panel is moved and reports back.
class SlideChatControllerTest : public ::testing::Test
{
protected:
    fakes::VirtualTime time;
    ControlEmojiContainerMessenger emoji;
    FakeDock dock;
    ControlSlideChatController controller{emoji, dock};
    void attach()
    {
        host.resize(432, 768);
        ControlSlidingUpPanel::Options options;
        options.minHeight = 120;
        options.maxHeight = 420;
        // These three callbacks close the loop: the controller moves the panel through its panel
        // controller and learns from here how far it got.
        options.onPanelSlide = [this](double p) { controller.onPanelSlide(p); };
        options.onPanelOpened = [this] { controller.onPanelOpened(); };
        options.onPanelClosed = [this] { controller.onPanelClosed(); };
        auto *panel = new ControlSlidingUpPanel(options, &controller.panelController(), &host);
        panel->setAnchor(QRect(0, 648, 432, 120));
        host.show();
    }
    QWidget host;
};

TEST_F(SlideChatControllerTest, SlidingMovesTheAnimationAndTheDockUpTo70Percent)
{
    struct Case
    {
        double position;
        bool dockRequested;
        double ani;
        double dock;
    };
    // The animation is the position divided by 0.7 and held at 1, so 0.35 gives 0.5. The dock
    // takes the same value, except when docking was requested or from 0.7 on, where it is left as
    // it was.
    const Case cases[] = {
        {0.35, false, 0.5, 0.5},
        {0.35, true, 0.5, 0.25},
        {0.0, false, 0.0, 0.0},
        {0.69, false, 0.69 / 0.7, 0.69 / 0.7},
        {0.7, false, 1.0, 0.25},
        {0.95, false, 1.0, 0.25},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.position);
        // A starting value that none of the following cases would set, so 0.25 afterwards means
        // that the dock was not touched.
        dock.dock = 0.25;
        dock.requested = c.dockRequested;
        controller.onPanelSlide(c.position);
        EXPECT_NEAR(controller.aniValue(), c.ani, 1e-9);
        EXPECT_NEAR(dock.dock, c.dock, 1e-9);
    }
}

TEST_F(SlideChatControllerTest, PreviewAndBoardFadeByTheAnimation)
{
    const struct
    {
        double value;
        double preview;
        double board;
        bool previewPresent;
        bool boardPresent;
    } cases[] = {
        {0.0, 1.0, 0.0, true, false},
        {0.025, 0.5, 0.0, true, true},
        {0.05, 0.0, 0.0, true, true},
        {0.15, 0.0, 0.5, true, true},
        {0.21, 0.0, 1.0, false, true},
        {1.0, 0.0, 1.0, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        // The table is written in animation values, so each is turned back into the panel position
        // that produces it.
        controller.onPanelSlide(c.value * ControlSlideChatController::kDockFollowEnd);
        EXPECT_NEAR(controller.previewFade(), c.preview, 1e-6);
        EXPECT_NEAR(controller.mainFade(), c.board, 1e-6);
        EXPECT_EQ(controller.isPreviewPresent(), c.previewPresent);
        EXPECT_EQ(controller.isBoardPresent(), c.boardPresent);
    }
}

TEST_F(SlideChatControllerTest, TheEndsRunTheDockAndMovingClosesThePicker)
{
    attach();
    // Opened beforehand to show that the picker does not stay open over a moving panel.
    emoji.openEmojiContainer();
    controller.onPanelClick();
    time.advance(ControlSlidingUpPanel::kAnimationMs + 50);
    EXPECT_FALSE(emoji.isOpen());
    EXPECT_TRUE(controller.panelController().isPanelOpen());
    EXPECT_EQ(controller.aniValue(), 1.0);
    // Exactly one call: the positions reported on the way set the dock's value, and only the
    // arrival at the end runs it forward.
    EXPECT_EQ(dock.calls, QStringList{QStringLiteral("forward")});

    // A tap on the preview of an open panel does nothing.
    controller.onPanelClick();
    time.advance(400);
    EXPECT_TRUE(controller.panelController().isPanelOpen());

    controller.panelClose();
    time.advance(ControlSlidingUpPanel::kAnimationMs + 50);
    EXPECT_EQ(controller.aniValue(), 0.0);
    EXPECT_EQ(dock.calls, (QStringList{QStringLiteral("forward"), QStringLiteral("reverse")}));

    // Docked by the programme home, collapsing leaves the dock alone.
    dock.requested = true;
    controller.onPanelClick();
    time.advance(400);
    controller.panelClose();
    time.advance(400);
    // The count stays at the one from the first collapse. Only the reverse calls are counted, as
    // opening again may run the dock forward once more.
    EXPECT_EQ(dock.calls.count(QStringLiteral("reverse")), 1);
}

TEST_F(SlideChatControllerTest, AClosedChatSlotClosesOnlyAFullyOpenChat)
{
    attach();
    dock.chatClosed = true;
    // Put half way directly, without an animation, to get a chat that is neither open nor closed
    // when the slot reports itself closed.
    controller.panelController().panel()->setPosition(0.5);
    dock.changes.notifyListeners();
    time.advance(400);
    EXPECT_DOUBLE_EQ(controller.panelController().panelPosition(), 0.5);

    // The slot still counts as closed here, but the dock sends no notice, so the panel can open
    // fully.
    controller.panelController().open();
    time.advance(400);
    dock.chatClosed = false;
    // The counter-check: a notice alone must not close an open panel. It closes below only because
    // the slot is then reported closed.
    dock.changes.notifyListeners();
    time.advance(400);
    EXPECT_TRUE(controller.panelController().isPanelOpen());
    dock.chatClosed = true;
    dock.changes.notifyListeners();
    time.advance(400);
    EXPECT_TRUE(controller.panelController().isPanelClosed());
}

TEST_F(SlideChatControllerTest, TheOpenHeightFollowsTheRoomBelow)
{
    dock.padding = 170; // floating, advertisement strip open
    // The padding below and a further 127 pixels are taken from the window's height: 768 - 170 -
    // 127 = 471, and with a padding of 100 it is 541.
    EXPECT_EQ(controller.maxHeight(768), 471);
    dock.padding = 100; // docked, no strip
    EXPECT_EQ(controller.maxHeight(768), 541);
    // Detached, the operations do nothing.
    controller.panelClose();
    controller.onPanelClick();
    controller.checkChatClose();
    EXPECT_FALSE(controller.panelController().isAttached());
}

// The real view in a window, with the chat's data from the base fixture and the fake dock below
// it.
class SlideChatViewTest : public ChatTest
{
protected:
    void SetUp() override
    {
        ChatTest::SetUp();
        setBlocked(false);
        slideChat = std::make_unique<ControlSlideChatController>(emoji, dock);
        context.provide<ControlSlideChatController>(slideChat.get());
    }
    void TearDown() override
    {
        // The window goes first because its view uses the controller, and the controller goes
        // before the base fixture takes down the emoji container it was built on.
        window.reset();
        slideChat.reset();
        ChatTest::TearDown();
    }

    // The chat slot of the floating panel, previewing two lines.
    ControlSlideChat *showPreview()
    {
        // The lines are received before the view is made, so the preview has something to show
        // from the start.
        chat->onReceiveChatData(reply({talk(2), talk(1)}));
        ControlSlideChat *view = show<ControlSlideChat>([this] {
            auto *slot = new ControlSlideChat(context);
            slot->setFixedHeight(120);
            return slot;
        });
        settle();
        return view;
    }

    FakeDock dock;
    std::unique_ptr<ControlSlideChatController> slideChat;
};

TEST_F(SlideChatViewTest, ATapOnThePreviewOpensTheBoard)
{
    ControlSlideChat *view = showPreview();
    ASSERT_NE(view->panel(), nullptr);
    EXPECT_EQ(view->panel()->height(), 120);
    EXPECT_EQ(view->panel()->maxHeight(), 768 - 170 - 127);
    ASSERT_NE(view->preview(), nullptr);
    // Preview and board take turns: at either end one accessor returns null. The pointers have to
    // be fetched again after each slide and not kept.
    EXPECT_EQ(view->board(), nullptr);
    EXPECT_EQ(view->preview()->shownLines().size(), 2);
    EXPECT_EQ(view->rightInset(), 20);

    QTest::mouseClick(view->preview(), Qt::LeftButton);
    // Waits a little longer than the animation takes, since the swap is complete only at the end.
    settle(ControlSlidingUpPanel::kAnimationMs + 100);
    EXPECT_TRUE(slideChat->panelController().isPanelOpen());
    EXPECT_EQ(view->preview(), nullptr);
    ASSERT_NE(view->board(), nullptr);
    EXPECT_TRUE(view->board()->isInSlideChat());
    EXPECT_EQ(view->panel()->height(), 768 - 170 - 127);
    EXPECT_EQ(view->rightInset(), 0); // docked along

    slideChat->panelClose();
    settle(ControlSlidingUpPanel::kAnimationMs + 100);
    EXPECT_EQ(view->board(), nullptr);
    EXPECT_NE(view->preview(), nullptr);
}

} // namespace

namespace {

// Minimised where no window manager answers (a kiosk), the window stays on the screen and no
// show follows the window system's hide: the chat's preview stays drawn as the window system
// leaves it, and so after the window is restored.
TEST_F(SlideChatViewTest, AWindowMinimisedWithoutAWindowManagerKeepsItsPreview)
{
    ControlSlideChat *view = showPreview();
    ASSERT_NE(view->panel(), nullptr);
    QWidget *shown = view->window();
    // Mapped to the window because the panel need not be a child of the slot, and its own geometry
    // would count from another origin.
    const QRect panel(view->panel()->mapTo(shown, QPoint(0, 0)), view->panel()->size());
    const testing_support::MinimisedLook look = testing_support::lookThroughMinimise(shown, panel);
    // Guards the two checks below: an area that was blank from the start would look unchanged
    // however much of the preview was lost.
    ASSERT_GT(look.coloursBefore, 10) << "the preview drew nothing";
    EXPECT_LT(look.minimised, 0.05) << "the floating panel lost its chat preview";
    EXPECT_LT(look.restored, 0.05);
}

TEST_F(SlideChatViewTest, APartlyClosedSlotShowsOnlyItsVisiblePart)
{
    // Laid over the window, or over the page holding the slot: the panel over the slot does
    // not count as a cover of the slot.
    for (const bool overPage : {false, true}) {
        QWidget *clip = nullptr;
        ControlSlideChat *view = nullptr;
        show<QWidget>([&] {
            auto *page = new QWidget;
            page->setFixedHeight(700);
            clip = new QWidget(page);
            clip->setGeometry(10, 600, 412, 60);
            view = new ControlSlideChat(context, overPage ? page : nullptr, clip);
            // The slot is 120 high in a clip of 60 and starts at -60, so only its lower half is in
            // sight. The panel must take that part's size, 412 by 60.
            view->setGeometry(0, 60 - 120, 412, 120); // anchored at the clip's bottom
            return page;
        });
        settle();
        ASSERT_NE(view->panel(), nullptr);
        EXPECT_EQ(view->panel()->size(), QSize(412, 60)) << overPage;
        // The last row of the clip is 59, mapped to the panel's parent so that both sides count
        // from the same origin.
        EXPECT_EQ(view->panel()->geometry().bottom(), clip->mapTo(view->panel()->parentWidget(), QPoint(0, 59)).y());
        slideChat->panelController().open();
        settle(ControlSlidingUpPanel::kAnimationMs + 100);
        EXPECT_EQ(view->panel()->width(), 412) << overPage;
        slideChat->panelClose();
        settle(ControlSlidingUpPanel::kAnimationMs + 100);
        EXPECT_EQ(view->panel()->size(), QSize(412, 60)) << overPage;
        // Fully closed, nothing of it shows.
        clip->setGeometry(10, 660, 412, 0);
        // With a clip of no height and the slot pushed up out of it, no part is left for the panel
        // to lie over, so it must hide.
        view->move(0, -120);
        settle();
        EXPECT_FALSE(view->panel()->isVisible()) << overPage;
        // The next round builds its own page; the clip and view pointers of this one are not used
        // after this.
        window.reset();
    }
}

} // namespace

namespace {

// What the host lays over the slot's part after it (the bottom bar, the intro, the guide)
// stays over the open or collapsed panel wherever the slot moves; the panel leaves with the
// panel that holds its slot.
TEST_F(SlideChatViewTest, ThePanelStaysUnderTheHostsLaterLayersAndLeavesWithItsPanel)
{
    chat->onReceiveChatData(reply({talk(1)}));
    QWidget *holder = nullptr;
    QWidget *cover = nullptr;
    ControlSlideChat *view = nullptr;
    QWidget *page = show<QWidget>([&] {
        auto *host = new QWidget;
        holder = new QWidget(host);
        holder->setGeometry(10, 560, 412, 120);
        view = new ControlSlideChat(context, host, holder);
        view->setGeometry(0, 0, 412, 120);
        // Made after the slot and with the same parent, so Qt stacks it above what was there
        // before. It fills the whole window, and any raise of the panel over it shows up.
        cover = new QWidget(host);
        cover->setObjectName(QStringLiteral("laterLayer"));
        cover->setGeometry(0, 0, 432, 768);
        return host;
    });
    settle();
    ASSERT_NE(view->panel(), nullptr);
    const auto onTopOfPanel = [&] {
        // childAt() gives the topmost visible widget at a point, here the middle of the panel, so
        // it answers the cover as long as the panel stays beneath.
        return page->childAt(view->panel()->geometry().center());
    };
    EXPECT_EQ(onTopOfPanel(), cover);
    for (const int y : {540, 500}) {
        // The panel has to follow its slot to each new place, and following must not lift it over
        // the cover.
        holder->move(10, y);
        settle();
        EXPECT_EQ(onTopOfPanel(), cover) << y;
    }
    slideChat->panelController().open();
    settle(ControlSlidingUpPanel::kAnimationMs + 100);
    EXPECT_EQ(onTopOfPanel(), cover);

    slideChat->panelClose();
    settle(ControlSlidingUpPanel::kAnimationMs + 100);
    // The slot's own widgets are not hidden here: the dock's word alone, followed by its notice,
    // takes the panel away and brings it back.
    dock.showing = false;
    dock.changes.notifyListeners();
    settle();
    EXPECT_FALSE(view->panel()->isVisible());
    dock.showing = true;
    dock.changes.notifyListeners();
    settle();
    EXPECT_TRUE(view->panel()->isVisible());
}

} // namespace
