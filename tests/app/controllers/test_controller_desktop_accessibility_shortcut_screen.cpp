#include "app/controllers/controller_desktop_accessibility_shortcut_screen.h"
#include "testkit/fake_time.h"
#include "tests/support/test_helpers.h"

#include <gtest/gtest.h>

using Controller = DesktopAccessibilityShortcutScreenController;
using Key = Controller::Key;

namespace {

// The controller with recorded effects, on virtual time.
struct ShortcutRig
{
    explicit ShortcutRig(std::optional<double> engineVolume = 0.6)
        : volume(engineVolume)
    {
        Controller::Services services;
        services.enableTest = [this] { return enabled; };
        services.currentChannel = [this] { return channel; };
        services.selectChannel = [this](int ch) {
            selected.append(ch);
            channel = ch;
        };
        services.engineVolume = [this] { return volume; };
        services.setVolume = [this](double v) {
            volume = v;
            ++volumeSets;
        };
        services.play = [this] { ++plays; };
        services.pause = [this] { ++pauses; };
        services.playNarration = [this](int index) { spoken.append(index); };
        services.closeWindow = [this] { ++closes; };
        controller = std::make_unique<Controller>(std::move(services));
    }

    bool press(Key key) { return controller->onSubmitKey(key); }

    fakes::VirtualTime time;
    testing_support::LogCapture log;
    bool enabled = true;
    int channel = 0;
    std::optional<double> volume;
    int volumeSets = 0;
    QList<int> selected;
    QList<int> spoken;
    int plays = 0;
    int pauses = 0;
    int closes = 0;
    std::unique_ptr<Controller> controller;
};

} // namespace

TEST(DesktopAccessibilityShortcutScreen, TabsWalkTheItemsNamingEachAndLockForASecond)
{
    ShortcutRig rig;
    rig.channel = 2;
    EXPECT_TRUE(rig.press(Key::tab));
    EXPECT_TRUE(rig.controller->isShowing());
    EXPECT_EQ(rig.controller->selectedIndex(), 0); // the first Tab of the run names item 0
    rig.time.advance(1001);
    EXPECT_EQ(rig.spoken, QList<int>{0});

    // A second Tab within the second is ignored and logged.
    EXPECT_TRUE(rig.press(Key::tab));
    rig.time.advance(500);
    EXPECT_TRUE(rig.press(Key::tab));
    EXPECT_TRUE(rig.log.contains(QStringLiteral("Tab is blocked")));
    EXPECT_EQ(rig.controller->selectedIndex(), 1);

    QList<int> walked{rig.controller->selectedIndex()};
    for (int i = 0; i < 5; ++i) {
        rig.time.advance(1001);
        rig.press(Key::tab);
        walked.append(rig.controller->selectedIndex());
    }
    EXPECT_EQ(walked, (QList<int>{1, 2, 3, 4, 5, 0}));

    // Five seconds without a key hide it, back on the channel playing.
    rig.time.advance(5000);
    EXPECT_FALSE(rig.controller->isShowing());
    EXPECT_EQ(rig.controller->selectedIndex(), 2);
    rig.time.advance(3000);
    rig.press(Key::tab);
    rig.time.advance(1500);
    EXPECT_EQ(rig.spoken.last(), 2); // the next first Tab names the current channel
}

TEST(DesktopAccessibilityShortcutScreen, EnterActsOnTheShownItemOnlyAndLocksForFiveSeconds)
{
    ShortcutRig rig;
    EXPECT_FALSE(rig.press(Key::enter)); // hidden: not taken, nothing done
    EXPECT_TRUE(rig.log.contains(QStringLiteral("Enter is dismissed")));
    EXPECT_TRUE(rig.selected.isEmpty());

    rig.press(Key::tab);
    rig.time.advance(1100);
    rig.press(Key::tab); // riZU
    ASSERT_EQ(rig.controller->selectedIndex(), 1);
    EXPECT_TRUE(rig.press(Key::enter));
    EXPECT_EQ(rig.selected, QList<int>{1});
    EXPECT_TRUE(rig.controller->isShowing());
    rig.time.advance(4000);
    rig.press(Key::enter); // locked
    EXPECT_EQ(rig.selected, QList<int>{1});
    rig.time.advance(1001); // the lock and the menu end together
    EXPECT_FALSE(rig.controller->isShowing());
    rig.press(Key::tab); // shows the channel now playing
    EXPECT_EQ(rig.controller->selectedIndex(), 1);
    rig.press(Key::enter);
    EXPECT_EQ(rig.selected, (QList<int>{1, 1}));

    // The player items and the quit item (which asks nothing).
    struct Case
    {
        int tabs;
        int plays, pauses, closes;
    };
    for (const Case c : {Case{3, 1, 0, 0}, Case{4, 0, 1, 0}, Case{5, 0, 0, 1}}) {
        ShortcutRig fresh;
        fresh.press(Key::tab);
        for (int i = 0; i < c.tabs; ++i) {
            fresh.time.advance(1001);
            fresh.press(Key::tab);
        }
        fresh.press(Key::enter);
        EXPECT_EQ(fresh.plays, c.plays);
        EXPECT_EQ(fresh.pauses, c.pauses);
        EXPECT_EQ(fresh.closes, c.closes);
    }
}

TEST(DesktopAccessibilityShortcutScreen, NoKeyCountsWhileTheScreenSaysNo)
{
    ShortcutRig rig;
    rig.enabled = false;
    for (Key key : {Key::tab, Key::enter, Key::escape})
        EXPECT_FALSE(rig.press(key));
    rig.time.advance(2000);
    EXPECT_FALSE(rig.controller->isShowing());
    EXPECT_TRUE(rig.spoken.isEmpty());
    EXPECT_EQ(rig.volumeSets, 0);
}

TEST(DesktopAccessibilityShortcutScreen, EscapeHidesTheMenuAndOnlyTheMenu)
{
    {
        // Without the menu Escape is not taken and the volume stays as it is.
        ShortcutRig rig(0.3);
        EXPECT_FALSE(rig.press(Key::escape));
        rig.time.advance(1000);
        EXPECT_EQ(rig.volumeSets, 0);
        EXPECT_EQ(rig.volume, 0.3);
    }
    {
        ShortcutRig rig(0.4);
        rig.channel = 1;
        rig.press(Key::tab);
        rig.time.advance(200);
        EXPECT_TRUE(rig.press(Key::escape));
        EXPECT_FALSE(rig.controller->isShowing());
        EXPECT_EQ(rig.controller->selectedIndex(), 1);
        rig.time.advance(3000);
        EXPECT_NEAR(*rig.volume, 0.4, 1e-9); // back at the volume it captured
    }
}

TEST(DesktopAccessibilityShortcutScreen, TheFadeRestoresTheCapturedVolumeOrFullWhenItWasSilent)
{
    struct Case
    {
        std::optional<double> engine;
        double expected;
    };
    for (const Case c : {Case{0.5, 0.5}, Case{0.0, 1.0}, Case{std::nullopt, 1.0}}) {
        ShortcutRig rig(c.engine);
        rig.press(Key::tab);
        rig.time.advance(3000);
        ASSERT_TRUE(rig.volume.has_value());
        EXPECT_NEAR(*rig.volume, c.expected, 1e-9);

        // A second cycle from the top: fades out before the name, then back in.
        rig.time.advance(1000);
        rig.press(Key::tab);
        rig.time.advance(520);
        EXPECT_NEAR(*rig.volume, 0.0, 1e-9);
        EXPECT_NEAR(rig.controller->fadeValue(), 0.0, 1e-9);
        rig.time.advance(2000);
        EXPECT_NEAR(*rig.volume, c.expected, 1e-9);
    }
}
