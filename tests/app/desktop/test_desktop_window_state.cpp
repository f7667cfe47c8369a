/*
 * Checks that the state-detecting widget brings the window back to its fixed size after events
 * that change it, and that closing releases the player. The fake window emits the signals, the
 * widget answers with calls on the same window, and the recorded list shows them in order. The
 * target size comes from the static state of DesktopWindowSize, which the fixture resets.
 */
#include "app/desktop/desktop_window_size.h"
#include "app/desktop/desktop_window_state_detect_widget.h"
#include "testkit/fake_time.h"
#include "tests/support/fake_window_manager.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

class DesktopWindowStateTest : public ::testing::Test
{
protected:
    void SetUp() override { DesktopWindowSize::resetForTesting(); }
    void TearDown() override { DesktopWindowSize::resetForTesting(); }

    std::unique_ptr<DesktopWindowStateDetectWidget> listen()
    {
        // Readiness is asked through a callback, so a test can flip engineReady after the widget
        // exists. The release only counts how often it ran.
        DesktopWindowStateDetectWidget::PlayerRelease player{
            [this] { return engineReady; },
            [this]() -> QCoro::Task<void> {
                ++disposed;
                co_return;
            }};
        auto widget = std::make_unique<DesktopWindowStateDetectWidget>(new QLabel(QStringLiteral("page")), player, window);
        // Drops whatever was recorded up to here, so tests see only the calls that follow.
        window.calls.clear();
        return widget;
    }

    fakes::VirtualTime time;
    fakes::FakeWindowManager window;
    bool engineReady = false;
    int disposed = 0;
};

TEST_F(DesktopWindowStateTest, EveryResizeMaximiseAndFullScreenExitEndsAtTheFixedSize)
{
    auto widget = listen();

    window.maximize(); // as the system menu does
    EXPECT_EQ(window.calls, (QStringList{"maximize", "unmaximize", "setSize 432x768"}));
    EXPECT_FALSE(window.isMaximized());

    window.calls.clear();
    window.setSize(QSize(600, 900)); // an edge dragged
    // The fake's setSize() emits nothing, so the signal is sent by hand.
    Q_EMIT window.resized();
    EXPECT_EQ(window.size(), QSize(432, 768));

    window.calls.clear();
    window.setFullScreen(true);
    window.setFullScreen(false);
    // Leaving full screen first sets a height one pixel short and then the full one on the next
    // turn, so the second call is a real change of size.
    EXPECT_EQ(window.calls, (QStringList{"setFullScreen true", "setFullScreen false", "setSize 432x767"}));
    time.advance(0); // the next turn of the event loop
    EXPECT_EQ(window.calls.last(), QStringLiteral("setSize 432x768"));

    // Simple mode's size is the fixed size once stored.
    fakes::FakeWindowManager small(platform::ScreenInfo{QRect(0, 0, 1280, 720), 1.0}, false);
    // Only the stored size changes here, through another window. The widget has to read it at the
    // time of the event, not when it was built.
    DesktopWindowSize::updateForCurrentScreen(small, true);
    window.calls.clear();
    Q_EMIT window.unmaximized();
    EXPECT_EQ(window.calls, QStringList{"setSize 200x300"});

    window.calls.clear();
    window.focus();
    window.minimize();
    window.restore();
    Q_EMIT window.moved();
    EXPECT_EQ(window.calls, (QStringList{"focus", "minimize", "restore"}));

    // Once the widget is gone, its connections must be gone too.
    widget.reset();
    window.calls.clear();
    Q_EMIT window.resized();
    EXPECT_TRUE(window.calls.isEmpty());
}

TEST_F(DesktopWindowStateTest, BlurRepairsTheSizeUnlessMaximised)
{
    window.setSize(QSize(432, 768));
    auto widget = listen();
    Q_EMIT window.blurred();
    // The size is already right, so nothing is set.
    EXPECT_TRUE(window.calls.isEmpty());

    window.setSize(QSize(500, 500)); // changed without a resize event
    window.calls.clear();
    Q_EMIT window.blurred();
    EXPECT_EQ(window.calls, QStringList{"setSize 432x768"});

    // The widget is taken away first because it would undo the maximising at once. A new one then
    // meets a window that is already maximised and must leave its size alone on blur.
    widget.reset();
    window.setSize(QSize(500, 500));
    window.maximize(); // nobody undoes it now
    widget = listen();
    Q_EMIT window.blurred();
    EXPECT_TRUE(window.calls.isEmpty());
}

TEST_F(DesktopWindowStateTest, ClosingReleasesThePlayerOnlyOnceItsEngineIsSetUp)
{
    auto widget = listen();
    window.close(); // during the splash screen
    // Gives a release that was put off to the event loop the chance to run, so that the count of 0
    // means something.
    time.advance(0);
    EXPECT_EQ(disposed, 0);

    engineReady = true;
    window.close();
    time.advance(0);
    EXPECT_EQ(disposed, 1);
}

} // namespace
