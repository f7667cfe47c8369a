#include "app/controllers/controller_route_main.h"
#include "app/controllers/tab_controller.h"
#include "app/routes/route_main.h"
#include "tests/gallery/gallery_app_screens.h"
#include "tests/gallery/gallery_app_shell.h"

namespace {

RouteMain *showMain(GalleryAppShell &shell, bool guideShown)
{
    shell.graph.env.prefs.setBool(QStringLiteral("guide_shown"), guideShown);
    return qobject_cast<RouteMain *>(shell.show([](const toolkit::AppContext &context) { return new RouteMain(context); }));
}

} // namespace

void renderMainScreenGallery(const QString &outDir)
{
    GalleryAppShell shell(outDir);
    RouteMain *main = showMain(shell, true);
    if (!main)
        return;
    shell.settle(RouteMainController::kIntroDelayMs + RouteMainController::kIntroMs / 2);
    shell.shoot(QStringLiteral("main"), QStringLiteral("intro"), gallery::Shows::moment);
    shell.settle(RouteMainController::kIntroMs);

    RouteMainController &controller = main->routeMainController();
    const struct
    {
        int tab;
        const char *state;
    } tabs[] = {{2, "onair"}, {0, "event"}, {1, "programList"}, {4, "allMenu"}};
    for (const auto &t : tabs) {
        controller.tabController().setIndex(t.tab);
        controller.switchRoute(main, t.tab);
        shell.settle();
        shell.shoot(QStringLiteral("main"), QString::fromLatin1(t.state));
    }
    // "MY" while signed out: the login question.
    controller.tabController().setIndex(RouteMainController::kMyTab);
    controller.switchRoute(main, RouteMainController::kMyTab);
    shell.settle();
    shell.shoot(QStringLiteral("main"), QStringLiteral("myQuestion"));
    shell.root->pop();
    shell.settle();

    main = showMain(shell, false);
    shell.settle(RouteMainController::kIntroDelayMs + RouteMainController::kIntroMs / 2);
    shell.shoot(QStringLiteral("main"), QStringLiteral("guideDuringIntro"), gallery::Shows::moment);
    shell.settle(RouteMainController::kIntroMs);
    shell.shoot(QStringLiteral("main"), QStringLiteral("guide"));
}
