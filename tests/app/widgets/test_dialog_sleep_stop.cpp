/*
 * Follows the sleep timer from its stored setting to the dialog it ends in, on a clock the test
 * moves by hand. The fixture puts preferences in a temporary directory and resets AlarmManager
 * around each test, as both are reached through static calls and would leak into the next one. A
 * setting is written as JSON and fetched by AlarmManager; when the clock reaches the stop time,
 * IsolateManager runs the stop and dialog actions it was given.
 */
#include "app/managers/manager_alarm.h"
#include "app/managers/manager_isolate.h"
#include "app/managers/manager_station.h"
#include "app/managers/setting_register.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/dialogs/dialog_sleep_stop.h"
#include "platform/platform_services.h"
#include "tests/app/routes/ui_shell.h"
#include "tests/support/test_helpers.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::runTask;
using testing_support::UiShell;

namespace {

OnebuttonDialog *shownDialog(UiShell &shell)
{
    shell.settle();
    auto *route = qobject_cast<toolkit::ModalRoute *>(shell.root->currentRoute());
    return route ? qobject_cast<OnebuttonDialog *>(route->content()) : nullptr;
}

class SleepStopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::installPreferences(&prefs);
        AlarmManager::resetForTesting();
    }
    void TearDown() override
    {
        AlarmManager::resetForTesting();
        platform::installPreferences(nullptr);
    }

    // Must stay above prefs, whose file path is taken from it during construction.
    QTemporaryDir dir;
    platform::Preferences prefs{dir.filePath(QStringLiteral("preferences.json"))};
};

TEST_F(SleepStopTest, TheSleepTimerStopsPlaybackOnceAndShowsItsDialog)
{
    UiShell shell;
    StationManager station;
    int stops = 0;
    IsolateManager::Actions actions;
    actions.stop = [&stops]() -> QCoro::Task<void> {
        ++stops;
        co_return;
    };
    QPointer<QWidget> root = shell.root;
    actions.showStopDialog = [root](QString message) { return showSleepStopDialog(root, std::move(message)); };
    IsolateManager isolate(station, actions);

    // Two minutes ahead, stored as the stop-time dialog stores it.
    shell.time.clock.setLocal(QDateTime(QDate(2026, 12, 14), QTime(21, 58), Qt::LocalTime));
    ModelStopper setting;
    setting.stopTime = QTime(22, 0);
    setting.enabled = true;
    prefs.setString(SettingRegister::stopper.key(), setting.toJsonText());
    runTask(AlarmManager::stopperFetch());

    // From 21:58 to 22:00 is 120000 ms; one millisecond before that nothing may have stopped.
    shell.time.advance(120'000 - 1);
    EXPECT_EQ(stops, 0);
    shell.time.advance(1);
    OnebuttonDialog *dialog = shownDialog(shell);
    EXPECT_EQ(stops, 1);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel *>()->text(), IsolateManager::kStopperMessage);

    QTest::mouseClick(dialog->button(), Qt::LeftButton);
    EXPECT_EQ(shownDialog(shell), nullptr);
    // A full day passes 22:00 once more, so a timer that repeated daily would raise the count to 2
    // and show the dialog again.
    shell.time.advance(24 * 3600 * 1000);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(shownDialog(shell), nullptr);
}

TEST_F(SleepStopTest, WithoutTheRootNavigatorNothingIsShown)
{
    fakes::VirtualTime time;
    EXPECT_FALSE(runTask(showSleepStopDialog(nullptr, IsolateManager::kStopperMessage)));
}

} // namespace
