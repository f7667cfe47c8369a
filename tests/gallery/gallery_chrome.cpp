// The window's chrome in the gallery: the title bar with the update dialog over the main
// screen, the keyboard menu over the on-air tab, each at the application's window size, and
// simple mode at its own, entered from the all-menu.
#include "tests/gallery/gallery_chrome.h"

#include "app/controllers/controller_route_main.h"
#include "app/routes/route_all_menu.h"
#include "app/routes/route_main.h"
#include "app/services/desktop_updater.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/desk_top_window_title_bar.h"
#include "app/widgets/desktop_accessibility_shortcut_screen.h"
#include "app/widgets/panels/panel_simple_mode.h"
#include "app/widgets/shortcut_screen.h"
#include "platform/code_signature.h"
#include "platform/qt_window_manager.h"
#include "testkit/fake_http_server.h"
#include "tests/gallery/gallery_app_shell.h"
#include "tests/gallery/gallery_demo_member.h"
#include "tests/gallery/gallery_main_tabs.h"
#include "tests/gallery/gallery_state.h"
#include "tests/support/fake_window_manager.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace gallery {

namespace {

class AcceptingVerifier : public platform::ICodeSignatureVerifier
{
public:
    QCoro::Task<platform::CodeSignatureCheck> verify(QString) override { co_return platform::CodeSignatureCheck{true, {}}; }
};

} // namespace

void renderChromeGallery(const QString &outDir)
{
    {
        // The title bar over the main screen, then with the update dialog over it.
        fakes::FakeHttpServer server;
        server.listen();
        server.route(QStringLiteral("/install_pc/roziziUpdate1_1_0.exe"), fakes::FakeReply::bytes("MZ", "application/octet-stream"));
        QTemporaryDir downloads;
        DesktopUpdater::Seams seams;
        seams.fetchNewestVersion = [](QString) -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("1.1.0"); };
        seams.updateServer = server.origin();
        seams.downloadsFolder = [&downloads]() -> std::optional<QString> { return downloads.path(); };
        seams.verifier = std::make_shared<AcceptingVerifier>();
        DesktopUpdater updater(std::move(seams));

        GalleryAppShell shell(outDir);
        shell.graph.env.prefs.setBool(QStringLiteral("guide_shown"), true);
        shell.show([](const toolkit::AppContext &context) { return new RouteMain(context); });
        shell.settle(RouteMainController::kIntroDelayMs + 2 * RouteMainController::kIntroMs);
        shell.shoot(QStringLiteral("chrome"), QStringLiteral("title_bar"));
        // The update check starts with the bar that knows the running version.
        shell.setUpdater(&updater, QStringLiteral("1.0.0+100"));
        shell.show([](const toolkit::AppContext &context) { return new RouteMain(context); });
        shell.settle(RouteMainController::kIntroDelayMs + 2 * RouteMainController::kIntroMs);
        if (waitForState(shell, QStringLiteral("chrome-update_dialog"), QStringLiteral("the downloaded update offered"),
                         [&updater] { return updater.status() == UpdateStatus::readyToInstall; }))
            shell.shoot(QStringLiteral("chrome"), QStringLiteral("update_dialog"));
        shell.setUpdater(nullptr, QString());
        shell.show([](const toolkit::AppContext &) { return new QWidget; });
    }
    {
        // The keyboard menu over the on-air tab, opened by Tab.
        GalleryAppShell shell(outDir);
        RouteMain *main = showMainScreen(shell);
        shell.manager.activateWindow();
        QTest::keyClick(shell.manager.windowHandle(), Qt::Key_Tab);
        shell.settle(400);
        auto *shortcuts = main ? main->findChild<DesktopAccessibilityShortcutScreen *>() : nullptr;
        if (waitForState(shell, QStringLiteral("chrome-shortcut_screen"), QStringLiteral("the keyboard menu"),
                         [shortcuts] { return shortcuts && shortcuts->shortcutScreen() && shortcuts->shortcutScreen()->isVisible(); }))
            shell.shoot(QStringLiteral("chrome"), QStringLiteral("shortcut_screen"));
        QTest::keyClick(shell.manager.windowHandle(), Qt::Key_Escape);
        shell.settle(6000);
    }

    {
        // Simple mode as the listener enters it, from the all-menu's "간편모드" on the
        // program's screen: the panel over the main screen in the window simple mode gives
        // it there (300 x 450 where the main window is 432 x 768, 200 x 300 where it is 360 x
        // 640), the title bar without the opacity control's brightness icon.
        fakes::FakeWindowManager listenersScreen(platform::QtWindowManager().currentScreen());
        RouteMain::setSimpleModePanelBuilder([](const toolkit::AppContext &context) -> QWidget * { return new PanelSimpleMode(context); });
        const auto noPanel = qScopeGuard([] { RouteMain::setSimpleModePanelBuilder(nullptr); });
        GalleryAppShell shell(outDir);
        RouteMain *main = showMainTab(shell, RouteMainController::kAllMenuTab);
        auto *menu = asScreen<RouteAllMenu>(topTabsPage(main));
        if (QPushButton *row = menu ? menu->row(QStringLiteral("간편모드")) : nullptr)
            row->click();
        PanelSimpleMode *simple = nullptr;
        if (waitForState(shell, QStringLiteral("chrome-simple_mode"), QStringLiteral("simple mode's panel over the main screen"),
                         [&] { return (simple = main ? qobject_cast<PanelSimpleMode *>(main->simpleModePanel()) : nullptr) != nullptr; })) {
            // The window takes the size simple mode gave it.
            shell.manager.resize(DesktopWindowSize::kDesktopWindowSize());
            shell.settle(400);
            if (waitForState(shell, QStringLiteral("chrome-simple_mode"), QStringLiteral("the programme's title picture and the channel's picture"), [simple] {
                    const auto *title = simple->findChild<RoziziImageView *>(QStringLiteral("simpleTitlePicture"));
                    return title && title->state() == RoziziImageView::State::picture && simple->showsPicture(0);
                })) {
                shell.settle(1000);
                shell.shoot(QStringLiteral("chrome"), QStringLiteral("simple_mode"));
            }
        }
    }
}

} // namespace gallery
