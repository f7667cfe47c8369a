/*
 * Drives the desktop title bar with simulated mouse input and checks what reaches the window, the
 * shell's dialogs and the updater. BarRig puts the bar on a fake window manager, temporary
 * preferences and a shell whose navigator receives the dialogs. OfferedUpdate, or the same setup
 * written out in a test, supplies an updater that downloads its installer from a local server. An
 * updater is built before the rig that borrows it, so the bar is gone before the updater is.
 * Dialogs are found by settling the shell and casting the content of its top route, so a null
 * result means that kind of dialog is not on top.
 */
#include "app/desktop/desktop_window_size.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_app_setting.h"
#include "app/services/desktop_updater.h"
#include "app/widgets/desk_top_window_title_bar.h"
#include "app/widgets/desktop_update_overlay.h"
#include "app/widgets/desktop_window_opacity_control.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/dialogs/dialog_twobutton.h"
#include "platform/code_signature.h"
#include "platform/platform_services.h"
#include "testkit/fake_http_server.h"
#include "tests/app/routes/ui_shell.h"
#include "tests/support/double_click.h"
#include "tests/support/fake_url_launcher.h"
#include "tests/support/fake_window_manager.h"
#include "tests/support/scripted_opener.h"
#include "tests/support/test_helpers.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

using testing_support::UiShell;

namespace {

// The coroutine awaits nothing, so the check itself adds no delay between the end of a download
// and the offer to install.
class AcceptingVerifier : public platform::ICodeSignatureVerifier
{
public:
    QCoro::Task<platform::CodeSignatureCheck> verify(QString) override
    {
        ++checks;
        co_return platform::CodeSignatureCheck{true, {}};
    }
    int checks = 0;
};

// Looks only at the current route. It gives null when that route is not modal or when its content
// is another kind of dialog, so the tests use it to prove both presence and absence.
TwobuttonDialog *exitDialog(UiShell &shell)
{
    shell.settle();
    auto *route = qobject_cast<toolkit::ModalRoute *>(shell.root->currentRoute());
    return route ? qobject_cast<TwobuttonDialog *>(route->content()) : nullptr;
}

// Searches the whole tree under the root, so it also finds a duplicate lying beneath the top
// route, which exitDialog cannot see.
qsizetype dialogCount(UiShell &shell)
{
    return shell.root->findChildren<TwobuttonDialog *>().size();
}

// The bar's services point at members of this struct and at the caller's updater, which may be
// null and must outlive the rig. The order of the members matters: dir has to exist before prefs
// takes a path inside it.
struct BarRig
{
    explicit BarRig(DesktopUpdater *updater = nullptr)
    {
        // The window size is kept behind static calls and outlives any one rig, so it is reset on
        // the way in and on the way out. Otherwise a size set by one case would carry over into
        // the next.
        DesktopWindowSize::resetForTesting();
        platform::installPreferences(&prefs);
        DeskTopWindowTitleBar::Services services;
        services.windowManager = &window;
        services.updater = updater;
        services.settings = &settings;
        services.dialogContext = shell.root;
        services.runningVersion = QStringLiteral("1.0.0+100");
        bar = std::make_unique<DeskTopWindowTitleBar>(new QWidget, std::move(services));
        bar->resize(432, 768);
        bar->show();
        shell.settle();
    }
    ~BarRig()
    {
        // The bar goes first, while the preferences are still installed and the services it points
        // at are still alive.
        bar.reset();
        platform::installPreferences(nullptr);
        DesktopWindowSize::resetForTesting();
    }

    UiShell shell;
    fakes::FakeWindowManager window;
    QTemporaryDir dir;
    platform::Preferences prefs{dir.filePath(QStringLiteral("preferences.json"))};
    AppSettingManager settings;
    std::unique_ptr<DeskTopWindowTitleBar> bar;
};

// An updater that downloads version 1.3.0, whose installer any check accepts; closes counts
// the window's closing.
struct OfferedUpdate
{
    // The served path carries the offered version with underscores for dots: 1.3.0 becomes
    // roziziUpdate1_3_0.exe. A new version needs both strings changed together.
    OfferedUpdate()
    {
        server.listen();
        server.route(QStringLiteral("/install_pc/roziziUpdate1_3_0.exe"), fakes::FakeReply::bytes("MZ installer", "application/octet-stream"));
        DesktopUpdater::Seams seams;
        seams.fetchNewestVersion = [](QString) -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("1.3.0"); };
        seams.updateServer = server.origin();
        // This seam and closeWindow capture the struct itself, so it must stay at one address for
        // as long as the updater lives.
        seams.downloadsFolder = [this]() -> std::optional<QString> { return downloads.path(); };
        seams.verifier = std::make_shared<AcceptingVerifier>();
        seams.closeWindow = [this] { ++closes; };
        updater = std::make_unique<DesktopUpdater>(std::move(seams));
    }
    // Polls until the installer is ready and returns false if the wait runs out. The tests call it
    // after a bar has been given the updater.
    bool offered() const
    {
        return testing_support::waitUntil([this] { return updater->status() == UpdateStatus::readyToInstall; });
    }

    fakes::FakeHttpServer server;
    QTemporaryDir downloads;
    int closes = 0;
    // Declared last so that it is destroyed first, before the server, folder and counter its seams
    // refer to.
    std::unique_ptr<DesktopUpdater> updater;
};

// The one-button notice on top of the shell's navigator, once it stands in place.
OnebuttonDialog *noticeOn(UiShell &shell)
{
    shell.settle();
    auto *route = qobject_cast<toolkit::ModalRoute *>(shell.root->currentRoute());
    return route ? qobject_cast<OnebuttonDialog *>(route->content()) : nullptr;
}

// Compares the whole text of each label, so a message that is merely part of a longer text does
// not count.
bool shows(const OnebuttonDialog *dialog, const QString &message)
{
    const auto labels = dialog->findChildren<QLabel *>();
    return std::any_of(labels.cbegin(), labels.cend(), [&message](const QLabel *label) { return label->text() == message; });
}

} // namespace

TEST(DeskTopWindowTitleBar, CloseAsksOnceAndOnlyTheFirstButtonClosesTheWindow)
{
    BarRig rig;
    QTest::mouseClick(rig.bar->closeButton(), Qt::LeftButton);
    // The second click comes with no settling in between and goes straight to the button, so the
    // bar itself has to refuse it; a dialog covering the button would not stop it.
    QTest::mouseClick(rig.bar->closeButton(), Qt::LeftButton);
    TwobuttonDialog *dialog = exitDialog(rig.shell);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialogCount(rig.shell), 1);
    EXPECT_TRUE(rig.bar->dialogOpen());
    EXPECT_EQ(dialog->firstButton()->text(), QStringLiteral("앱 종료"));
    EXPECT_EQ(dialog->secondButton()->text(), QStringLiteral("취소"));
    bool asked = false;
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        asked |= label->text() == QStringLiteral("dod 앱을 종료하시겠습니까?");
    EXPECT_TRUE(asked);

    // Not dismissible by the back action.
    rig.shell.root->maybePop();
    rig.shell.settle();
    // Comparing pointers shows that the same dialog stayed, not that an equal one was opened in
    // its place.
    ASSERT_EQ(exitDialog(rig.shell), dialog);

    QTest::mouseClick(dialog->secondButton(), Qt::LeftButton);
    rig.shell.settle();
    EXPECT_EQ(exitDialog(rig.shell), nullptr);
    EXPECT_FALSE(rig.bar->dialogOpen());
    // The call log keeps growing for the life of the rig, so this has to be checked before the
    // second round, which does close the window.
    EXPECT_FALSE(rig.window.calls.contains(QStringLiteral("close")));

    QTest::mouseClick(rig.bar->closeButton(), Qt::LeftButton);
    dialog = exitDialog(rig.shell);
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->firstButton(), Qt::LeftButton);
    rig.shell.settle();
    EXPECT_TRUE(rig.window.calls.contains(QStringLiteral("close")));
}

TEST(DeskTopWindowTitleBar, TheDragAreaMovesAndMaximisesAndTheMinimiseButtonMinimises)
{
    BarRig rig;
    QWidget *drag = rig.bar->dragArea();
    ASSERT_TRUE(drag->isVisible());
    ASSERT_GT(drag->width(), 0);
    // Only a press is sent, so the drag has to begin on the press and not wait for a release.
    QTest::mousePress(drag, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(rig.window.calls.contains(QStringLiteral("startDragging")));
    // A double click through the window, the second press the bar's own.
    testing_support::doubleClick(drag, testing_support::kDoubleClickGapsMs[0], {}, QPoint(5, 5));
    EXPECT_TRUE(rig.window.isMaximized());
    EXPECT_FALSE(rig.bar->minimizeButton()->isVisible()); // hidden while maximised
    // The window is restored through the window manager and not through the bar, so the button
    // returns only if the bar follows the window's own state.
    rig.window.unmaximize();
    EXPECT_TRUE(rig.bar->minimizeButton()->isVisible());
    QTest::mouseClick(rig.bar->minimizeButton(), Qt::LeftButton);
    EXPECT_TRUE(rig.window.isMinimized());
}

TEST(DeskTopWindowTitleBar, TheOpacityControlIsAbsentOnlyInTheSmallestWindow)
{
    struct Case
    {
        platform::ScreenInfo screen;
        bool simple;
        bool shown;
    };
    const Case cases[] = {
        {{QRect(0, 0, 1920, 1080), 1.0}, false, true},
        {{QRect(0, 0, 1920, 1080), 1.0}, true, true}, // 300 x 450
        {{QRect(0, 0, 1024, 768), 1.0}, true, false}, // 200 x 300
    };
    for (const Case &c : cases) {
        BarRig rig;
        // The order counts: the screen is set first because the size is worked out from it, and
        // resized is emitted last so that the bar looks at the new size. The rig was built before
        // any of this.
        rig.window.screen = c.screen;
        DesktopWindowSize::setKDesktopWindowSize(rig.window, c.simple);
        Q_EMIT rig.window.resized();
        // The control exists even where it is not shown; absence here means hidden, not null.
        ASSERT_NE(rig.bar->opacityControl(), nullptr);
        EXPECT_EQ(rig.bar->opacityControl()->isVisible(), c.shown);
    }
}

TEST(DeskTopWindowTitleBar, TheOpacityArrowsChangeTheWindowAndTheDigit)
{
    BarRig rig;
    rig.shell.settle(20);
    DesktopWindowOpacityControl *control = rig.bar->opacityControl();
    EXPECT_EQ(control->levelLabel()->text(), QStringLiteral("5"));
    QTest::mouseClick(control->downButton(), Qt::LeftButton);
    rig.shell.settle(0);
    EXPECT_EQ(control->levelLabel()->text(), QStringLiteral("4"));
    // Each level below 5 takes 0.17 off full opacity: level 4 gives 1 - 0.17 = 0.83, level 3 gives
    // 0.66 and level 1 gives 1 - 4 * 0.17 = 0.32.
    EXPECT_NEAR(rig.window.opacity(), 0.83, 1e-9);

    // Steppers: each quick press through the window is one more step, the second press of a
    // double click too.
    const auto advance = [&](int ms) { rig.shell.settle(ms); };
    // Three presses take the digit from 4 to 1. A control that dropped the second press of a
    // double click would stop short of that.
    testing_support::press(control->downButton(), {{0, 1}, {150, 1}, {300, 1}}, advance);
    rig.shell.settle(0);
    EXPECT_EQ(control->levelLabel()->text(), QStringLiteral("1"));
    EXPECT_NEAR(rig.window.opacity(), 0.32, 1e-9);
    // A full second passes so that the double click below stands apart from the presses before it.
    // Its two presses then raise 1 to 3.
    rig.shell.settle(1000);
    testing_support::doubleClick(control->upButton(), 60, advance);
    rig.shell.settle(0);
    EXPECT_EQ(control->levelLabel()->text(), QStringLiteral("3"));
    EXPECT_NEAR(rig.window.opacity(), 0.66, 1e-9);
}

TEST(DeskTopWindowTitleBar, TheUpdateDialogNamesTheVersionAndInstallsOnce)
{
    fakes::FakeHttpServer server;
    server.listen();
    server.route(QStringLiteral("/install_pc/roziziUpdate1_3_0.exe"), fakes::FakeReply::bytes("MZ installer", "application/octet-stream"));
    QTemporaryDir downloads;
    auto verifier = std::make_shared<AcceptingVerifier>();
    int closes = 0;
    DesktopUpdater::Seams seams;
    seams.fetchNewestVersion = [](QString) -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("1.3.0"); };
    seams.updateServer = server.origin();
    seams.downloadsFolder = [&]() -> std::optional<QString> { return downloads.path(); };
    seams.verifier = verifier;
    seams.closeWindow = [&] { ++closes; };
    DesktopUpdater updater(std::move(seams));
    // Handed to nobody: having it alive is enough for opened files to be recorded here instead of
    // reaching the system.
    fakes::FakeUrlLauncher launcher;

    BarRig rig(&updater);
    DesktopUpdateOverlay *overlay = rig.bar->updateOverlay();
    ASSERT_NE(overlay, nullptr);
    // Compared with the status and not with false, because the local download may already have
    // ended while the rig was settling.
    EXPECT_EQ(overlay->isVisible(), updater.status() == UpdateStatus::readyToInstall); // nothing before the download ends
    ASSERT_TRUE(testing_support::waitUntil([&] { return updater.status() == UpdateStatus::readyToInstall; }));
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->messageLabel()->text(), DesktopUpdateOverlay::message(QStringLiteral("1.3.0")));
    EXPECT_TRUE(overlay->messageLabel()->text().contains(QStringLiteral("새로운 버전(v1.3.0)의 앱이 출시되었습니다!")));
    EXPECT_EQ(overlay->dialog()->width(), 250);

    // A second bar (a rebuild) checks nothing again.
    BarRig again(&updater);
    // The version comes from a seam and not from the server, so the one request is the installer's
    // download. A second download for the new bar would make it two.
    EXPECT_EQ(server.requests().size(), 1);

    QTest::mouseClick(overlay->updateButton(), Qt::LeftButton);
    QTest::mouseClick(overlay->updateButton(), Qt::LeftButton);
    ASSERT_TRUE(testing_support::waitUntil([&] { return closes > 0; }));
    // The wait above ends at the first close; this lets a close caused by the second click arrive
    // before the counts are compared.
    rig.shell.settle(0);
    EXPECT_EQ(launcher.openedFiles.size(), 1);
    EXPECT_EQ(closes, 1);
}

TEST(DeskTopWindowTitleBar, AnInstallerTheSystemCannotOpenKeepsTheWindowAndIsTold)
{
    OfferedUpdate offer;
    fakes::FakeUrlLauncher launcher;
    // Set before the click, so the attempt to open is recorded but reported as failed.
    launcher.openFileResult = false;

    BarRig rig(offer.updater.get());
    ASSERT_TRUE(offer.offered());
    QTest::mouseClick(rig.bar->updateOverlay()->updateButton(), Qt::LeftButton);
    ASSERT_TRUE(testing_support::waitUntil([&] { return noticeOn(rig.shell) != nullptr; }));
    EXPECT_EQ(launcher.openedFiles.size(), 1);
    EXPECT_EQ(offer.closes, 0);
    EXPECT_EQ(offer.updater->status(), UpdateStatus::error);
    EXPECT_FALSE(rig.bar->updateOverlay()->isVisible());
    EXPECT_TRUE(shows(noticeOn(rig.shell), DesktopUpdateOverlay::kInstallNotOpenedMessage));
    QTest::mouseClick(noticeOn(rig.shell)->button(), Qt::LeftButton);
    EXPECT_TRUE(testing_support::waitUntil([&] { return noticeOn(rig.shell) == nullptr; }));
    // Checked again after the notice is gone, since dismissing it must not close the window
    // either.
    EXPECT_EQ(offer.closes, 0);
}

TEST(DeskTopWindowTitleBar, TheUpdateDialogIsBusyUntilTheOpenerAnswersAndAMissingOpenerIsToldAtOnce)
{
    {
        SCOPED_TRACE("an opener that takes its time");
        OfferedUpdate offer;
        // No fake launcher here, so the installer goes to this scripted opener, which holds until
        // go() is called.
        testing_support::ScriptedOpener opener("exit 0", true);
        BarRig rig(offer.updater.get());
        ASSERT_TRUE(offer.offered());
        DesktopUpdateOverlay *overlay = rig.bar->updateOverlay();
        QTest::mouseClick(overlay->updateButton(), Qt::LeftButton);
        EXPECT_EQ(overlay->updateButton()->text(), DesktopUpdateOverlay::kOpeningText);
        EXPECT_FALSE(overlay->updateButton()->isEnabled());
        // Busy for as long as the opener runs: no other press is taken.
        EXPECT_FALSE(testing_support::waitUntil([&] { return offer.closes > 0; }, 300));
        QTest::mouseClick(overlay->laterButton(), Qt::LeftButton);
        // An accepted press on the later button would have made the status dismissed, so
        // readyToInstall shows that it was ignored.
        EXPECT_EQ(offer.updater->status(), UpdateStatus::readyToInstall);
        EXPECT_EQ(overlay->updateButton()->text(), DesktopUpdateOverlay::kOpeningText);
        opener.go();
        ASSERT_TRUE(testing_support::waitUntil([&] { return offer.closes > 0; }));
        EXPECT_EQ(QString::fromUtf8(opener.opened()), offer.updater->installerPath());
    }
    {
        SCOPED_TRACE("no opener installed");
        OfferedUpdate offer;
        testing_support::NoProgramsOnPath bare;
        BarRig rig(offer.updater.get());
        ASSERT_TRUE(offer.offered());
        // At once: not when a start's wait of 30 s has run out.
        QElapsedTimer took;
        took.start();
        QTest::mouseClick(rig.bar->updateOverlay()->updateButton(), Qt::LeftButton);
        ASSERT_TRUE(testing_support::waitUntil([&] { return noticeOn(rig.shell) != nullptr; }));
        // The limit lies below the 30 s wait, so sitting that wait out fails, while a slow machine
        // still has plenty of room.
        EXPECT_LT(took.elapsed(), 20000);
        EXPECT_TRUE(shows(noticeOn(rig.shell), DesktopUpdateOverlay::kInstallNotOpenedMessage));
        EXPECT_EQ(offer.closes, 0);
    }
}

// Declining leaves the downloaded installer unopened: the status becomes dismissed, the overlay
// hides and the launcher records no file.
TEST(DeskTopWindowTitleBar, LaterHidesTheUpdateDialogForTheRun)
{
    DesktopUpdater::Seams seams;
    fakes::FakeHttpServer server;
    server.listen();
    server.route(QStringLiteral("/install_pc/roziziUpdate2_0_0.exe"), fakes::FakeReply::bytes("MZ", "application/octet-stream"));
    QTemporaryDir downloads;
    seams.fetchNewestVersion = [](QString) -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("2.0.0"); };
    seams.updateServer = server.origin();
    seams.downloadsFolder = [&]() -> std::optional<QString> { return downloads.path(); };
    seams.verifier = std::make_shared<AcceptingVerifier>();
    DesktopUpdater updater(std::move(seams));
    fakes::FakeUrlLauncher launcher;
    BarRig rig(&updater);
    ASSERT_TRUE(testing_support::waitUntil([&] { return updater.status() == UpdateStatus::readyToInstall; }));
    QTest::mouseClick(rig.bar->updateOverlay()->laterButton(), Qt::LeftButton);
    EXPECT_EQ(updater.status(), UpdateStatus::dismissed);
    EXPECT_FALSE(rig.bar->updateOverlay()->isVisible());
    EXPECT_TRUE(launcher.openedFiles.isEmpty());
}
