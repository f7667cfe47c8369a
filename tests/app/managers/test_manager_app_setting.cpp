/*
 * Checks how AppSettingManager moves settings between the preferences file and the static values
 * in AppManager and AppSettingManager. The fixture gives every test an empty temporary preferences
 * file and a fake window, and puts the static values back afterwards. Tests write values either
 * through the installed preferences or straight into the file, run the loading task, then look at
 * the static values, the window, the log and the file.
 */
#include "app/desktop/desktop_window_opacity_manager.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_app_setting.h"
#include "platform/platform_services.h"
#include "tests/support/fake_window_manager.h"
#include "tests/support/test_helpers.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testing_support::LogCapture;
using testing_support::runTask;

namespace {

class AppSettingManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings under test live in statics that outlast the fixture, so they are set back
        // here and again in TearDown.
        AppManager::resetForTesting();
        AppSettingManager::windowOpacity = 1.0;
        platform::installPreferences(&prefs);
    }
    void TearDown() override
    {
        // Uninstalled before the members are destroyed, since the installed pointer refers to the
        // fixture's own prefs.
        platform::installPreferences(nullptr);
        AppManager::resetForTesting();
        AppSettingManager::windowOpacity = 1.0;
    }

    // Must stay declared before prefs, whose initializer asks it for the path; members are built
    // in declaration order and destroyed in reverse.
    QTemporaryDir dir;
    platform::Preferences prefs{dir.filePath(QStringLiteral("preferences.json"))};
    fakes::FakeWindowManager window;
};

TEST_F(AppSettingManagerTest, AFreshFileGivesTheDefaults)
{
    AppSettingManager settings;
    // Both statics start away from their defaults, so the checks pass only if the getters really
    // write false and 1.0.
    AppManager::isSimpleMode = true;
    AppSettingManager::windowOpacity = 0.5;
    EXPECT_FALSE(runTask(settings.hideUser()));
    EXPECT_TRUE(settings.accessibilityShortcut());
    runTask(settings.getSimpleMode());
    EXPECT_FALSE(AppManager::isSimpleMode);
    runTask(settings.getWindowOpacity());
    EXPECT_EQ(AppSettingManager::windowOpacity, 1.0);
    EXPECT_TRUE(window.calls.isEmpty()); // loading the opacity leaves the window alone
}

TEST_F(AppSettingManagerTest, TheShortcutSwitchNeedsTheLoadedHandleWhileHideUserLoadsIt)
{
    prefs.setBool(QStringLiteral("AccessibilityShortcut"), false);
    prefs.setBool(QStringLiteral("HideUser"), true);
    AppSettingManager settings;

    // The file already says false, but until the handle is loaded the getter answers with the
    // default, true.
    EXPECT_TRUE(settings.accessibilityShortcut()); // not loaded yet
    settings.setAccessibilityShortcut(true);       // lost
    EXPECT_EQ(prefs.getBool(QStringLiteral("AccessibilityShortcut")), false);

    EXPECT_TRUE(runTask(settings.hideUser())); // loads the handle and keeps it
    EXPECT_TRUE(settings.isLoaded());
    EXPECT_FALSE(settings.accessibilityShortcut());
    settings.setAccessibilityShortcut(true);
    EXPECT_EQ(prefs.getBool(QStringLiteral("AccessibilityShortcut")), true);

    runTask(settings.setHideUser(false));
    // A separate object on the same path shows what reached the file, not what the fixture's
    // object holds in memory.
    EXPECT_EQ(platform::Preferences(prefs.filePath()).getBool(QStringLiteral("HideUser")), false);
}

TEST_F(AppSettingManagerTest, TheWithBuildOperationsNotifyAfterTheChangeIsInPlace)
{
    AppSettingManager settings;
    QList<std::pair<bool, double>> seen;
    // Records the values at the moment of the signal, so a signal sent before the change would
    // leave the old value in the list.
    QObject::connect(&settings, &AppSettingManager::changed, [&] {
        seen.append({AppManager::isSimpleMode, AppSettingManager::windowOpacity});
    });

    runTask(settings.setSimpleModeWithBuild(true));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen.at(0).first);
    EXPECT_EQ(prefs.getBool(QStringLiteral("SimpleMode")), true);

    runTask(settings.setWindowOpacityWithBuild(0.49));
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen.at(1).second, 0.49);
    // Unlike the plain load, this operation also applies the opacity to the window.
    EXPECT_EQ(window.opacity(), 0.49);
    EXPECT_EQ(platform::Preferences(prefs.filePath()).getDouble(QStringLiteral("WindowOpacity")), 0.49);

    // The next run reads both back.
    AppManager::isSimpleMode = false;
    // Cleared by hand so that the values checked below can only have come from the preferences.
    AppSettingManager::windowOpacity = 1.0;
    runTask(settings.getSimpleMode());
    runTask(settings.getWindowOpacity());
    EXPECT_TRUE(AppManager::isSimpleMode);
    EXPECT_EQ(AppSettingManager::windowOpacity, 0.49);
}

TEST_F(AppSettingManagerTest, AStoredOpacityIsReadWithinTheLevelsTheControlsOffer)
{
    struct Case
    {
        const char *stored; // the JSON value in the file; nullptr: absent
        double opacity;
        int level;
        // With nullptr the log must be completely empty, not merely free of a warning about the
        // opacity.
        const char *warning;
    };
    // From 0 up to the lowest level the value is raised to 0.15; below 0 or above 1 it becomes
    // 1.0. A value in between is kept exactly: 0.49 is not rounded although it counts as level 2.
    // Text is refused with a warning, while null is as silent as an absent key.
    const Case cases[] = {
        {nullptr, 1.0, 5, nullptr},
        {"0.49", 0.49, 2, nullptr},
        {"0.15", 0.15, 0, nullptr},
        {"1", 1.0, 5, nullptr},
        {"0.1", 0.15, 0, "stored WindowOpacity 0.1 is below the lowest level; using 0.15"},
        {"0", 0.15, 0, "stored WindowOpacity 0 is below the lowest level; using 0.15"},
        {"-5", 1.0, 5, "stored WindowOpacity -5 is not an opacity; using 1"},
        {"1.5", 1.0, 5, "stored WindowOpacity 1.5 is not an opacity; using 1"},
        {"1e308", 1.0, 5, "stored WindowOpacity 1e+308 is not an opacity; using 1"},
        {"\"0.5\"", 1.0, 5, "holds a text, not a number"},
        {"null", 1.0, 5, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        QFile file(prefs.filePath());
        // WriteOnly truncates, so nothing of the previous case's JSON is left behind.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The text goes in unquoted, so "0.49" becomes a JSON number and only the case with its
        // own quotes becomes a JSON string.
        file.write(c.stored ? QByteArray("{\"WindowOpacity\": ") + c.stored + "}" : QByteArray("{}"));
        file.close();
        // The file was changed without going through prefs, which has to read it again.
        prefs.reload();

        LogCapture log;
        AppSettingManager settings;
        // No case expects 0.5, so a load that changes nothing cannot pass.
        AppSettingManager::windowOpacity = 0.5;
        runTask(settings.getWindowOpacity());
        EXPECT_EQ(AppSettingManager::windowOpacity, c.opacity);
        EXPECT_EQ(DesktopWindowOpacityManager::levelOf(AppSettingManager::windowOpacity), c.level);
        if (c.warning)
            EXPECT_TRUE(log.contains(QString::fromLatin1(c.warning))) << log.plainLines().join(QLatin1Char('\n')).toStdString();
        else
            EXPECT_TRUE(log.lines.isEmpty()) << log.plainLines().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(AppSettingManagerTest, SafeModeIsSetForThisRunOnly)
{
    AppSettingManager settings;
    LogCapture log;
    settings.setSafeMode(QStringLiteral("server state 3"));
    EXPECT_TRUE(AppManager::isSafeMode);
    EXPECT_TRUE(log.contains(QStringLiteral("[AppSettingManager] ")));
    EXPECT_TRUE(log.contains(QStringLiteral("SAFE_MODE activate. reason: server state 3")));
    // Nothing may be written, or safe mode would carry over into the next run.
    EXPECT_TRUE(prefs.keys().isEmpty());
}

} // namespace
