// The dialogs the later screens open: the sleep-timer picker, the programme information, the
// music schedule and the note before a one-to-one question.
#include "app/controllers/controller_route_preferences.h"
#include "app/managers/manager_alarm.h"
#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_goto.h"
#include "app/managers/manager_station.h"
#include "app/managers/setting_register.h"
#include "app/routes/route_one_to_one_ask.h"
#include "app/widgets/controls/control_wheel_picker.h"
#include "app/widgets/dialogs/dialog_before_onetooneask.h"
#include "app/widgets/dialogs/dialog_music_scheldule.h"
#include "app/widgets/dialogs/dialog_program_info.h"
#include "app/widgets/dialogs/dialog_stopper_time.h"
#include "app/widgets/panels/panel_tab_music_schedule.h"
#include "platform/platform_services.h"
#include "tests/app/routes/ui_shell.h"
#include "tests/support/test_config.h"
#include "tests/support/test_helpers.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::runTask;
using testing_support::UiShell;

namespace {

// Lets pending closes finish before looking, so a call also moves the shell on. It tells whether a
// modal is still up, which lets the tests use it for dialogs that must stay as well.
bool closed(UiShell &shell)
{
    shell.settle();
    return shell.modalContent() == nullptr;
}

// The sleep timer's record and preferences, fresh for each test.
class StopperTimeDialogTest : public ::testing::Test
{
protected:
    // The stopper record is static and outlives a test, so it is reset on both sides of each one.
    // The preferences are installed as a plain pointer to a member.
    void SetUp() override
    {
        AlarmManager::resetForTesting();
        platform::installPreferences(&prefs);
    }
    void TearDown() override
    {
        AlarmManager::resetForTesting();
        // Withdrawn before the fixture's members are destroyed, or the platform would keep
        // pointing at preferences that are gone.
        platform::installPreferences(nullptr);
    }
    // Empty as long as nothing was written under the stopper's key, which is how the tests see
    // that a dismissed dialog saved nothing.
    std::optional<QString> stored() const { return prefs.getString(SettingRegister::stopper.key()); }

    StationManager stations;
    AppSettingManager settings;
    // Built from the two managers above it, so it has to be declared after them. In the same way
    // the preferences file below needs its directory first.
    std::shared_ptr<RoutePreferencesController> preferences = std::make_shared<RoutePreferencesController>(stations, settings);
    QTemporaryDir dir;
    platform::Preferences prefs{dir.filePath(QStringLiteral("preferences.json"))};
};

TEST_F(StopperTimeDialogTest, TheWheelsChangeOnlyACopyThatApplyStoresAndArms)
{
    UiShell shell;
    // A reference to the live record, not a copy: the later checks read what the dialog did to it
    // without fetching it again.
    ModelStopper &stopper = AlarmManager::stopper();
    stopper.stopTime = QTime(22, 30);
    stopper.enabled = true;

    // Turned, then dismissed: the record, the preference and the armed stop stay.
    auto dismissed = showStopperTimeDialog(shell.tabPage(), preferences);
    auto *dialog = shell.shownModal<StopperTimeDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->width(), StopperTimeDialog::kWidth);
    EXPECT_EQ(dialog->picker()->height(), StopperTimeDialog::kPickerHeight);
    EXPECT_EQ(dialog->picker()->time(), QTime(22, 30));
    UiShell::saveGrab(&shell.manager, QStringLiteral("dialog_stopper_time"));
    // Five steps of the minute wheel take 22:30 to 22:35 in the dialog's own copy, while the
    // record keeps 22:30 until the time is applied.
    dialog->picker()->minuteWheel()->step(5);
    EXPECT_EQ(dialog->edited().stopTime, QTime(22, 35));
    EXPECT_EQ(stopper.stopTime, QTime(22, 30));
    EXPECT_TRUE(shell.tapBarrier());
    EXPECT_TRUE(closed(shell));
    runTask(std::move(dismissed));
    EXPECT_EQ(stopper.stopTime, QTime(22, 30));
    EXPECT_FALSE(stored());
    // Setting enabled on the record by hand does not arm the stop; in this test it is armed only
    // after the apply button was pressed.
    EXPECT_FALSE(AlarmManager::isStopperArmed());

    // Turned, then applied.
    auto applied = showStopperTimeDialog(shell.tabPage(), preferences);
    dialog = shell.shownModal<StopperTimeDialog>();
    ASSERT_NE(dialog, nullptr);
    // The second dialog starts from the record again, so one hour step gives 23:30. Had the
    // dismissed turn to 22:35 leaked into the record, the result would be 23:35.
    dialog->picker()->hourWheel()->step(1);
    QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
    EXPECT_TRUE(closed(shell));
    runTask(std::move(applied));
    EXPECT_EQ(stopper.stopTime, QTime(23, 30));
    ASSERT_TRUE(stored());
    // The stored text is parsed back through the model, so the check covers what a later start
    // would read and not just that something was written.
    EXPECT_EQ(ModelStopper::fromJson(QJsonDocument::fromJson(stored()->toUtf8()).object()).stopTime, QTime(23, 30));
    EXPECT_TRUE(AlarmManager::isStopperArmed());
}

TEST_F(StopperTimeDialogTest, WithoutATimeThePickerStartsNowAndApplyTakesWhatItShows)
{
    UiShell shell;
    ModelStopper &stopper = AlarmManager::stopper();
    // Read from the platform's clock and not from the system's, so that the expected time has the
    // same source as the rest of the app's time.
    const QTime now = QDateTime::fromMSecsSinceEpoch(platform::clock().nowMsecsSinceEpoch()).time();
    auto applied = showStopperTimeDialog(shell.tabPage(), preferences);
    auto *dialog = shell.shownModal<StopperTimeDialog>();
    ASSERT_NE(dialog, nullptr);
    // The picker works in whole minutes, so the seconds of the current time are dropped: 14:05:42
    // is expected as 14:05.
    EXPECT_EQ(dialog->picker()->time(), QTime(now.hour(), now.minute()));
    QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
    runTask(std::move(applied));
    // No wheel was turned, yet the time shown is stored. Applying takes the picker's start value
    // as a choice and does not leave the record without a time.
    EXPECT_EQ(stopper.stopTime, QTime(now.hour(), now.minute()));
    EXPECT_TRUE(stored());
}

TEST(ProgramInfoDialog, ShowsTheFourTextsAndClosesOnATapOrItsButton)
{
    UiShell shell;
    ModelProgram program;
    program.pName = QStringLiteral("굿모닝 라디오");
    program.subTitle = QStringLiteral("아침을 여는 음악");
    program.dispTime = QStringLiteral("매일 07:00 ~ 09:00");
    auto task = showProgramInfoDialog(shell.tabPage(), program);
    auto *dialog = shell.shownModal<ProgramInfoDialog>();
    ASSERT_NE(dialog, nullptr);
    // The dialog covers the whole 432 by 768 window, so there is no barrier left to tap and the
    // dialog itself has to take the closing tap.
    EXPECT_EQ(dialog->geometry(), QRect(0, 0, 432, 768));
    QStringList texts;
    for (QLabel *label : dialog->texts())
        texts.append(label->text());
    // Without staff text the heading still stands, over an empty line.
    EXPECT_EQ(texts, (QStringList{program.pName, program.subTitle, program.dispTime, QString()}));
    // The button's left edge is expected a third of the width in, at 144. It is mapped to the
    // dialog because its own x would be relative to its parent.
    EXPECT_EQ(dialog->closeButton()->mapTo(dialog, QPoint(0, 0)).x(), 432 / 3);
    EXPECT_EQ(dialog->texts().at(3)->y() > dialog->texts().at(2)->y(), true);
    UiShell::saveGrab(&shell.manager, QStringLiteral("dialog_program_info"));
    // The tap lands near the lower right corner of the dialog, to show that it closes without its
    // button being hit.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(400, 700));
    EXPECT_TRUE(closed(shell));
    EXPECT_TRUE(task.isReady());

    // The second showing is only there to try the button. Its task is handed off, since the first
    // showing has already proved that the task finishes.
    toolkit::fireAndForget(showProgramInfoDialog(shell.tabPage(), program), QStringLiteral("test"));
    QTest::mouseClick(shell.shownModal<ProgramInfoDialog>()->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(closed(shell));
}

TEST(MusicSchelduleDialog, ASheetOfNineTenthsWithTheProgrammesScheduleThatItsSymbolOrADragCloses)
{
    UiShell shell;
    auto task = showMusicSchelduleDialog(shell.tabPage(), 501, QStringLiteral("굿모닝 라디오"), shell.manager.appContext());
    auto *sheet = shell.shownModal<MusicSchelduleDialog>();
    ASSERT_NE(sheet, nullptr);
    // Nine tenths of 768 is 691.2, cut to 691, and the sheet stands on the bottom edge, so its top
    // lies at 77.
    EXPECT_EQ(sheet->geometry(), QRect(0, 768 - 691, 432, 691));
    EXPECT_EQ(sheet->title()->text(), QStringLiteral("굿모닝 라디오"));
    EXPECT_EQ(sheet->schedule()->pid(), 501);
    EXPECT_EQ(sheet->schedule()->tag(), QStringLiteral("main"));
    EXPECT_FALSE(sheet->schedule()->showsDayArrows());
    UiShell::saveGrab(&shell.manager, QStringLiteral("dialog_music_scheldule"));
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(closed(shell));
    EXPECT_TRUE(task.isReady());

    // A short drag leaves it; a longer one downwards closes it.
    toolkit::fireAndForget(showMusicSchelduleDialog(shell.tabPage(), 501, QStringLiteral("굿모닝 라디오"), shell.manager.appContext()), QStringLiteral("test"));
    sheet = shell.shownModal<MusicSchelduleDialog>();
    QTest::mousePress(sheet, Qt::LeftButton, {}, QPoint(200, 300));
    // Ten pixels short of the closing distance. After the release the sheet must still be up,
    // which is why closed() is expected to be false below.
    QTest::mouseMove(sheet, QPoint(200, 300 + BottomSheet::kDragToClose - 10));
    QTest::mouseRelease(sheet, Qt::LeftButton, {}, QPoint(200, 300 + BottomSheet::kDragToClose - 10));
    EXPECT_FALSE(closed(shell));
    QTest::mousePress(sheet, Qt::LeftButton, {}, QPoint(200, 300));
    // Built by hand to say outright that the left button is held during the move: the first button
    // argument is the one that changed, none here, and the second is the set held down.
    QMouseEvent drag(QEvent::MouseMove, QPointF(200, 300 + BottomSheet::kDragToClose + 10),
                     sheet->mapToGlobal(QPointF(200, 300 + BottomSheet::kDragToClose + 10)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(sheet, &drag);
    // No release was sent: passing the closing distance is enough to close the sheet while the
    // button is still down.
    EXPECT_TRUE(closed(shell));
}

TEST(BeforeOneToOneAskDialog, OnlyItsButtonsAndLinksCloseItAndEachLeadsOn)
{
    const testing_support::ScopedConfig config; // the form shows the help desk's address
    UiShell shell;
    GotoManager &links = shell.manager.providers().gotoManager();
    // The dialog is given a maker instead of a finished form, so no form has to exist when the
    // listener cancels.
    const auto askForm = [] { return new RouteOneToOneAsk; };

    auto cancelled = showBeforeOneToOneAskDialog(shell.tabPage(), &links, askForm);
    auto *dialog = shell.shownModal<BeforeOneToOneAskDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->rules()->text().contains(QStringLiteral("href=\"goto:?screen=faq\"")));
    EXPECT_TRUE(dialog->rules()->text().contains(QStringLiteral("href=\"goto:?screen=cstips\"")));
    UiShell::saveGrab(&shell.manager, QStringLiteral("dialog_before_onetooneask"));
    EXPECT_TRUE(shell.tapBarrier());
    // A tap outside and the Escape key are both tried before looking, and neither may close the
    // dialog: the rules have to be answered with a button or a link.
    QTest::keyClick(shell.root->currentRoute()->host(), Qt::Key_Escape);
    EXPECT_FALSE(closed(shell));
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(closed(shell));
    runTask(std::move(cancelled));
    // One route is the shell's starting page alone, so cancelling has closed the dialog and opened
    // nothing in its place.
    EXPECT_EQ(shell.root->routes().size(), 1);

    // "확인" opens the question form on the root navigator.
    auto confirmed = showBeforeOneToOneAskDialog(shell.tabPage(), &links, askForm);
    QTest::mouseClick(shell.shownModal<BeforeOneToOneAskDialog>()->confirmButton(), Qt::LeftButton);
    shell.settle();
    // The task is run to its end before the current route is read, because opening the form is
    // part of what follows the confirmation.
    runTask(std::move(confirmed));
    auto *form = qobject_cast<toolkit::PageRoute *>(shell.root->currentRoute());
    ASSERT_NE(form, nullptr);
    EXPECT_NE(form->host()->findChild<RouteOneToOneAsk *>(), nullptr);
    // Takes the form away again so that the next dialog opens over the starting page.
    shell.root->pop();
    shell.settle();

    // A link closes the dialog and follows its in-app link.
    testing_support::LogCapture log;
    auto followed = showBeforeOneToOneAskDialog(shell.tabPage(), &links, askForm);
    // The label's signal is sent directly, which spares the test from finding where the link text
    // was laid out. From there the path is the same as for a real click.
    Q_EMIT shell.shownModal<BeforeOneToOneAskDialog>()->rules()->linkActivated(BeforeOneToOneAskDialog::kTipsLink);
    shell.settle();
    EXPECT_TRUE(log.contains(QStringLiteral("goto goto:?screen=cstips")));
    // The route on top must no longer be a modal one: the link has to close the dialog as well as
    // lead on.
    EXPECT_EQ(qobject_cast<toolkit::ModalRoute *>(shell.root->currentRoute()), nullptr);
    Q_UNUSED(followed);
}

TEST(BeforeOneToOneAskDialog, NothingOpensWhenTheContextWentWhileItClosed)
{
    UiShell shell;
    GotoManager &links = shell.manager.providers().gotoManager();
    const auto askForm = [] { return new RouteOneToOneAsk; };
    // A widget of its own as the dialog's context, so that it can be deleted without taking the
    // shell's page along.
    auto *caller = new QLabel(shell.tabPage());
    auto confirmed = showBeforeOneToOneAskDialog(caller, &links, askForm);
    auto *dialog = shell.shownModal<BeforeOneToOneAskDialog>();
    ASSERT_NE(dialog, nullptr);
    // Deleted while the dialog is still open. When the confirmation arrives, the waiting task
    // finds its context gone and must stop there.
    delete caller;
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    shell.settle();
    runTask(std::move(confirmed));
    // Still one route: the dialog closed, but the confirmed form was not opened on behalf of a
    // widget that no longer exists.
    EXPECT_EQ(shell.root->routes().size(), 1);
}

} // namespace
