/*
 * Drives DesktopUpdateController over a real DesktopUpdater whose outside contacts are replaced
 * through DesktopUpdater::Seams: the version lookup, the download server, the downloads folder,
 * the signature verifier and the closing of the window. start() only sets the work going; the
 * offer appears later, so both tests poll offersInstall() before they act on it. From there one
 * test runs install() with a launcher that succeeds or fails, and the other runs dismiss().
 */
#include "app/controllers/desktop_update_controller.h"
#include "app/services/desktop_updater.h"
#include "platform/code_signature.h"
#include "testkit/fake_http_server.h"
#include "testkit/wait.h"
#include "tests/support/fake_url_launcher.h"
#include "tests/support/test_helpers.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace desktop_update_controller {

// Accepts whatever it is asked to verify, so the few bytes served below pass as a signed
// installer.
class SignedInstaller : public platform::ICodeSignatureVerifier
{
public:
    QCoro::Task<platform::CodeSignatureCheck> verify(QString) override { co_return platform::CodeSignatureCheck{true, {}}; }
};

// What the title bar shows of the updater and asks of it: the offer of a verified installer,
// its version, "나중에 하기", and "업데이트", which answers whether the listener is to be told
// that the installer did not open.
TEST(DesktopUpdateController, OffersTheVerifiedInstallerAndTellsWhenItDidNotOpen)
{
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "opened" : "not opened");
        fakes::FakeHttpServer server;
        ASSERT_TRUE(server.listen());
        // The path must match the version answered by fetchNewestVersion, with its dots as
        // underscores: 1.3.0 is served as 1_3_0.
        server.route(QStringLiteral("/install_pc/roziziUpdate1_3_0.exe"), fakes::FakeReply::bytes("MZ installer", "application/octet-stream"));
        QTemporaryDir downloads;
        int closes = 0;
        DesktopUpdater::Seams seams;
        seams.fetchNewestVersion = [](QString) -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("1.3.0"); };
        seams.updateServer = server.origin();
        seams.downloadsFolder = [&]() -> std::optional<QString> { return downloads.path(); };
        seams.verifier = std::make_shared<SignedInstaller>();
        // The seams hold closes and downloads by reference, so both are declared before the
        // updater and outlive it.
        seams.closeWindow = [&] { ++closes; };
        DesktopUpdater updater(std::move(seams));
        // The launcher is handed to nobody, yet it records the open; it must exist before
        // install() runs.
        fakes::FakeUrlLauncher launcher;
        launcher.openFileResult = opens;

        DesktopUpdateController controller(updater);
        QSignalSpy changes(&controller, &DesktopUpdateController::changed);
        EXPECT_FALSE(controller.offersInstall());
        controller.start(QStringLiteral("1.2.0"));
        ASSERT_TRUE(testing_support::waitUntil([&] { return controller.offersInstall(); }));
        EXPECT_FALSE(changes.isEmpty());
        EXPECT_EQ(controller.newestVersion(), QStringLiteral("1.3.0"));

        // The answer is inverted: true means the listener has to be told. An opened installer
        // gives false, a failed open gives true, and the file is tried once either way.
        EXPECT_EQ(testing_support::runTask(controller.install()), !opens);
        EXPECT_EQ(launcher.openedFiles.size(), 1);
        // Opened, the window closes; not opened, the offer goes and the window stays.
        EXPECT_EQ(closes, opens ? 1 : 0);
        if (!opens) {
            EXPECT_FALSE(controller.offersInstall());
        }
    }
}

TEST(DesktopUpdateController, LaterWithdrawsTheOffer)
{
    fakes::FakeHttpServer server;
    ASSERT_TRUE(server.listen());
    server.route(QStringLiteral("/install_pc/roziziUpdate2_0_0.exe"), fakes::FakeReply::bytes("MZ", "application/octet-stream"));
    QTemporaryDir downloads;
    DesktopUpdater::Seams seams;
    seams.fetchNewestVersion = [](QString) -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("2.0.0"); };
    seams.updateServer = server.origin();
    seams.downloadsFolder = [&]() -> std::optional<QString> { return downloads.path(); };
    seams.verifier = std::make_shared<SignedInstaller>();
    DesktopUpdater updater(std::move(seams));
    fakes::FakeUrlLauncher launcher;
    DesktopUpdateController controller(updater);
    controller.start(QStringLiteral("1.2.0"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return controller.offersInstall(); }));
    controller.dismiss();
    EXPECT_FALSE(controller.offersInstall());
    // Dismissing reaches the updater's own status, not just what the controller shows.
    EXPECT_EQ(updater.status(), UpdateStatus::dismissed);
    EXPECT_TRUE(launcher.openedFiles.isEmpty());
}

} // namespace desktop_update_controller
