/*
 * Draws the main screen in two passes, each on its own shell: first with the guide marked as
 * shown, then as not shown. The pictures depend on the order of timed waits and shots.
 */
#include "app/controllers/controller_route_main.h"
#include "app/controllers/tab_controller.h"
#include "app/routes/route_main.h"
#include "tests/gallery/gallery_app_screens.h"
#include "tests/gallery/gallery_app_shell.h"
#include "tests/gallery/gallery_main_tabs.h"

namespace {

RouteMain *showMain(GalleryAppShell &shell, bool guideShown)
{
    // Stored before the screen is built, so RouteMain starts with the value already in place.
    shell.graph.env.prefs.setBool(QStringLiteral("guide_shown"), guideShown);
    return qobject_cast<RouteMain *>(shell.show([](const toolkit::AppContext &context) { return new RouteMain(context); }));
}

} // namespace

void renderMainScreenGallery(const QString &outDir)
{
    {
        GalleryAppShell shell(outDir);
        RouteMain *main = showMain(shell, true);
        // Leaves the whole function, so the guide pictures are skipped too.
        if (!main)
            return;
        // Stops halfway through the intro, after its start delay.
        shell.settle(RouteMainController::kIntroDelayMs + RouteMainController::kIntroMs / 2);
        shell.shoot(QStringLiteral("main"), QStringLiteral("intro"), gallery::Shows::moment);
        // Half the intro has already run, so a full length more ends well past it.
        shell.settle(RouteMainController::kIntroMs);
        // The other tabs are drawn with the screens they hold (events, schedule, MY, all-menu).
        shell.shoot(QStringLiteral("main"), QStringLiteral("onair"));
        // "MY" while signed out: the login question.
        gallery::chooseTab(shell, main, RouteMainController::kMyTab);
        shell.shoot(QStringLiteral("main"), QStringLiteral("myQuestion"));
        // Takes the question off the root navigator before the shell is destroyed.
        shell.root->pop();
        shell.settle();
    }
    // The first-use guide over the main screen.
    GalleryAppShell shell(outDir);
    showMain(shell, false);
    shell.settle(RouteMainController::kIntroDelayMs + RouteMainController::kIntroMs / 2);
    shell.shoot(QStringLiteral("main"), QStringLiteral("guideDuringIntro"), gallery::Shows::moment);
    shell.settle(RouteMainController::kIntroDelayMs + RouteMainController::kIntroMs + 100);
    shell.shoot(QStringLiteral("main"), QStringLiteral("guide"));
}
