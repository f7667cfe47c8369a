/*
 * Checks which fixed size the window gets for a screen, which scale factor makes it fit a low one,
 * and the order of window calls at start. The chosen size is kept in static state, so the fixture
 * resets it around each of its tests. A fake window manager supplies the screen and records the
 * calls made on it.
 */
#include "app/desktop/desktop_window_size.h"
#include "app/desktop/desktop_window_startup.h"
#include "tests/support/fake_window_manager.h"
#include "tests/support/test_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::ScreenInfo;

class DesktopWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { DesktopWindowSize::resetForTesting(); }
    void TearDown() override { DesktopWindowSize::resetForTesting(); }
};

TEST_F(DesktopWindowTest, TheSizeFollowsTheScreensLogicalHeight)
{
    struct Case
    {
        const char *name;
        std::optional<ScreenInfo> screen;
        bool simple;
        QSize expected;
    };
    // The logical height is the pixel height divided by the scale, and 800 or more selects the
    // larger size: 1600 at scale 2 gives 800, 1080 at 1.5 gives 720. The usable area is scaled
    // likewise and can only turn the larger size into the smaller, as when 1500 at scale 2 leaves
    // 750 of the 768 needed.
    const Case cases[] = {
        {"800 high", ScreenInfo{QRect(0, 0, 1280, 800), 1.0}, false, QSize(432, 768)},
        {"799 high", ScreenInfo{QRect(0, 0, 1280, 799), 1.0}, false, QSize(360, 640)},
        {"1600 at scale 2", ScreenInfo{QRect(0, 0, 2560, 1600), 2.0}, false, QSize(432, 768)},
        {"1080 at scale 1.5", ScreenInfo{QRect(0, 0, 1920, 1080), 1.5}, false, QSize(360, 640)},
        {"second screen below the first", ScreenInfo{QRect(0, 1080, 1920, 1080), 1.0}, false, QSize(432, 768)},
        {"no screen", std::nullopt, false, QSize(360, 640)},
        // Task bars leave too little of a high screen for the larger size.
        {"800 high, 760 usable", ScreenInfo{QRect(0, 0, 1280, 800), 1.0, QRect(0, 0, 1280, 760)}, false, QSize(360, 640)},
        {"800 high, 768 usable", ScreenInfo{QRect(0, 0, 1280, 800), 1.0, QRect(0, 40, 1280, 768)}, false, QSize(432, 768)},
        {"1600 at scale 2, 1500 usable", ScreenInfo{QRect(0, 0, 2560, 1600), 2.0, QRect(0, 0, 2560, 1500)}, false, QSize(360, 640)},
        {"simple, 800 high, 440 usable", ScreenInfo{QRect(0, 0, 1280, 800), 1.0, QRect(0, 0, 1280, 440)}, true, QSize(200, 300)},
        // Not even the smaller size fits: it stays (the scale is chosen at start).
        {"800 high, 600 usable", ScreenInfo{QRect(0, 0, 1280, 800), 1.0, QRect(0, 0, 1280, 600)}, false, QSize(432, 768)},
        {"1080 at scale 2", ScreenInfo{QRect(0, 0, 1920, 1080), 2.0, QRect(0, 0, 1920, 1080)}, false, QSize(360, 640)},
        {"simple, 800 high", ScreenInfo{QRect(0, 0, 1280, 800), 1.0}, true, QSize(300, 450)},
        {"simple, 799 high", ScreenInfo{QRect(0, 0, 1280, 799), 1.0}, true, QSize(200, 300)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fakes::FakeWindowManager window(c.screen);
        EXPECT_EQ(DesktopWindowSize::setKDesktopWindowSize(window, c.simple), c.expected);
        // The returned size, the stored size and the window's own size have to agree.
        EXPECT_EQ(DesktopWindowSize::kDesktopWindowSize(), c.expected);
        EXPECT_EQ(window.size(), c.expected);
    }

    // A height that is not a number keeps the size from before.
    fakes::FakeWindowManager empty(ScreenInfo{QRect(), 0.0});
    // A height of 0 over a scale of 0.0 is not a number. The expected 200x300 is what the last row
    // of the table left stored, so changing that row changes this line too.
    EXPECT_EQ(DesktopWindowSize::updateForCurrentScreen(empty, false), QSize(200, 300));
    DesktopWindowSize::resetForTesting();
    // After a reset the size kept is the default.
    EXPECT_EQ(DesktopWindowSize::updateForCurrentScreen(empty, false), QSize(432, 768));
}

// The factor is the present scale times the tighter of height / 640 and width / 360, cut to two
// decimals and never below 0.5. For 540 lines at scale 2 that is 2 * 540 / 640 = 1.6875, so 1.68.
// Rounding up to 1.69 would leave about 639 lines, one too few.
TEST(DesktopWindowScale, ALowUsableAreaGetsTheScaleThatFitsTheSmallerWindow)
{
    struct Case
    {
        const char *name;
        double scale;
        QSize area; // usable, in logical pixels at that scale
        // Empty when the window fits already or when the input allows no calculation.
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"1080 lines at 1", 1.0, {1920, 1040}, std::nullopt},
        {"1080 lines at 1.5", 1.5, {1280, 720}, std::nullopt},
        {"exactly 640", 1.0, {360, 640}, std::nullopt},
        {"1080 lines at 1.75", 1.75, {1097, 617}, 1.68},
        {"1080 lines at 2", 2.0, {960, 540}, 1.68},
        {"1080 lines at 2 less a task bar", 2.0, {960, 516}, 1.61},
        {"639 high at 1", 1.0, {1280, 639}, 0.99},
        {"too narrow", 2.0, {300, 900}, 1.66},
        {"a tiny screen gets no less than half", 1.0, {200, 200}, 0.5},
        {"unknown area", 2.0, {}, std::nullopt},
        {"scale not a number", std::nan(""), {960, 540}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> factor = DesktopWindowSize::fittingScaleFactor(c.scale, c.area);
        // Must stop the test on a mismatch, as both values are dereferenced below.
        ASSERT_EQ(factor.has_value(), c.expected.has_value());
        if (!factor)
            continue;
        EXPECT_DOUBLE_EQ(*factor, *c.expected);
        // At that scale the window fits the same screen.
        if (*factor > DesktopWindowSize::kMinimumScaleFactor) {
            EXPECT_GE(c.area.height() * c.scale / *factor, 640.0);
            EXPECT_GE(c.area.width() * c.scale / *factor, 360.0);
        }
    }
}

TEST_F(DesktopWindowTest, TheWindowIsFixedAndShownInTheCornerOnceItIsReady)
{
    // One screen height on each side of the 800 limit, so both sizes pass through the same
    // sequence.
    for (const auto &[height, size] : {std::pair{1080, QSize(432, 768)}, std::pair{720, QSize(360, 640)}}) {
        SCOPED_TRACE(height);
        fakes::FakeWindowManager window(ScreenInfo{QRect(0, 0, 1280, height), 1.0});
        DesktopWindowStartup::start(window);
        // start() returns after this single call. The remaining steps run while waitUntil() below
        // lets the event loop turn.
        EXPECT_EQ(window.calls, QStringList{"ensureInitialized"}); // nothing waits for the window
        ASSERT_TRUE(testing_support::waitUntil([&] { return window.isVisible(); }));

        const QString s = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        // The exact order is checked: size, limits, colours, title bar and position are all
        // settled before "show", so the window never appears in an unfinished state. Minimum and
        // maximum are the same size, which fixes it. The colour has alpha 0 and is fully
        // transparent.
        EXPECT_EQ(window.calls, (QStringList{
                                    "ensureInitialized",
                                    "setSize " + s,
                                    "setMinimumSize " + s,
                                    "setMaximumSize " + s,
                                    "setBackgroundColor #00000000",
                                    "setSkipTaskbar false",
                                    "setTitle VAV dod",
                                    "setTitleBarStyle hidden",
                                    "setAlignment 8", // bottom right
                                    "setResizable false",
                                    "show",
                                    "focus",
                                }));
        EXPECT_EQ(window.alignment, platform::WindowAlignment::bottomRight);
        EXPECT_EQ(DesktopWindowSize::kDesktopWindowSize(), size);
    }
}

} // namespace
