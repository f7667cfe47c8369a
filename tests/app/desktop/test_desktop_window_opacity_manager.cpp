/*
 * Checks how window opacity is stepped, mapped to levels, stored and shared between managers. A
 * manager loads the stored value some time after initialize(), so the tests move virtual time on
 * before reading it. Changes go to the window, the preferences and the other managers through
 * shared static state.
 */
#include "app/desktop/desktop_window_opacity_manager.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_app_setting.h"
#include "platform/platform_services.h"
#include "testkit/fake_time.h"
#include "tests/support/fake_window_manager.h"
#include "tests/support/test_helpers.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The opacity and the installed preferences are global, so both are put back after each test. dir
// must stay declared before prefs, whose initialiser asks it for a path.
class OpacityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppSettingManager::windowOpacity = 1.0;
        platform::installPreferences(&prefs);
    }
    void TearDown() override
    {
        platform::installPreferences(nullptr);
        AppSettingManager::windowOpacity = 1.0;
    }

    fakes::VirtualTime time;
    QTemporaryDir dir;
    platform::Preferences prefs{dir.filePath(QStringLiteral("preferences.json"))};
    fakes::FakeWindowManager window;
    AppSettingManager settings;
};

} // namespace

TEST(DesktopWindowOpacityLevels, StepsClampAndLevels)
{
    struct Case
    {
        double opacity;
        int level;
    };
    // Levels lie 0.17 apart from 0.15 upwards and the nearest one wins: 0.24 is 0.53 steps above
    // the floor and gives 1, 0.2 is 0.29 steps and gives 0.
    for (const Case c : {Case{1.0, 5}, Case{0.83, 4}, Case{0.66, 3}, Case{0.5, 2}, Case{0.49, 2}, Case{0.32, 1}, Case{0.15, 0},
                         Case{0.67, 3}, Case{0.24, 1}, Case{0.2, 0}})
        EXPECT_EQ(DesktopWindowOpacityManager::levelOf(c.opacity), c.level) << c.opacity;
    EXPECT_DOUBLE_EQ(DesktopWindowOpacityManager::stepped(0.15, -1), 0.15);
    EXPECT_DOUBLE_EQ(DesktopWindowOpacityManager::stepped(1.0, +1), 1.0);
    EXPECT_DOUBLE_EQ(DesktopWindowOpacityManager::stepped(0.9, +1), 1.0);
    // A step adds 0.17 to the present value and does not snap to a level's own value, which would
    // be 0.66.
    EXPECT_NEAR(DesktopWindowOpacityManager::stepped(0.5, +1), 0.67, 1e-9);
}

TEST_F(OpacityTest, AFreshInstallationShowsLevelFiveAndTheArrowsWalkDownToTheFloor)
{
    DesktopWindowOpacityManager manager(settings);
    manager.initialize();
    time.advance(16);
    EXPECT_EQ(manager.level(), 5);

    // Five steps of 0.17 lead from 1.0 to 0.15, and the sixth press stays there.
    const double expected[] = {0.83, 0.66, 0.49, 0.32, 0.15, 0.15};
    const int levels[] = {4, 3, 2, 1, 0, 0};
    for (int i = 0; i < 6; ++i) {
        manager.setWindowOpacityMinus();
        time.advance(0);
        EXPECT_NEAR(manager.opacity(), expected[i], 1e-9) << i;
        EXPECT_NEAR(window.opacity(), expected[i], 1e-9);
        EXPECT_EQ(manager.level(), levels[i]);
    }
    EXPECT_NEAR(*prefs.getDouble(QStringLiteral("WindowOpacity")), 0.15, 1e-9);
}

TEST_F(OpacityTest, ManagersFollowEachOtherAndADisposedOneStopsNotifying)
{
    // Written before the managers exist, so they find a stored value to load.
    prefs.setDouble(QStringLiteral("WindowOpacity"), 0.5);
    DesktopWindowOpacityManager titleBar(settings);
    DesktopWindowOpacityManager preferences(settings);
    titleBar.initialize();
    preferences.initialize();
    time.advance(16);
    EXPECT_EQ(titleBar.level(), 2); // the stored value, loaded after the first frame

    preferences.setWindowOpacity(0.5); // the slider
    titleBar.setWindowOpacityPlus();
    time.advance(0);
    EXPECT_NEAR(preferences.opacity(), 0.67, 1e-9);
    EXPECT_EQ(preferences.level(), 3);

    QSignalSpy notified(&titleBar, &DesktopWindowOpacityManager::changed);
    titleBar.dispose();
    preferences.setWindowOpacityMinus();
    time.advance(0);
    EXPECT_EQ(notified.count(), 0);
    // dispose() ends the signal only: the step from 0.67 back to 0.5 still shows in this manager's
    // value.
    EXPECT_NEAR(titleBar.opacity(), 0.5, 1e-9); // it still follows
}
