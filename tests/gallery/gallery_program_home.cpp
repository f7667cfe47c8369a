#include "tests/gallery/gallery_program_home.h"

#include "app/controllers/controller_route_main.h"
#include "app/controllers/controller_route_program_home.h"
#include "app/routes/rozizi_navigator.h"
#include "app/routes/rozizi_navigator_state.h"
#include "app/routes/route_main.h"
#include "app/routes/route_program_home.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/dialogs/appeal_write_dialog.h"
#include "tests/gallery/gallery_app_shell.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <stdexcept>

namespace gallery {

namespace {

// Waits until the home on top has built and its pictures have arrived.
RouteProgramHome *settledHome(GalleryAppShell &shell, RouteMain *main)
{
    RouteProgramHome *home = nullptr;
    testing_support::waitUntil([&] {
        shell.settle(0);
        const auto homes = main->findChildren<RouteProgramHome *>();
        home = homes.isEmpty() ? nullptr : homes.constLast();
        return home && home->content();
    });
    if (!home)
        return nullptr;
    testing_support::waitUntil(
        [&] {
            shell.settle(0);
            for (RoziziImageView *view : home->findChildren<RoziziImageView *>()) {
                if (view->state() == RoziziImageView::State::loading)
                    return false;
            }
            return true;
        },
        5000);
    shell.settle(700);
    return home;
}

void closeHome(GalleryAppShell &shell, RouteMain *main)
{
    main->navigator()->navigator()->maybePop();
    shell.settle(700);
}

} // namespace

void renderProgramHomeGallery(const QString &outDir)
{
    GalleryAppShell shell(outDir);
    shell.graph.env.prefs.setBool(QStringLiteral("guide_shown"), true);
    auto *main = qobject_cast<RouteMain *>(shell.show([](const toolkit::AppContext &context) { return new RouteMain(context); }));
    if (!main)
        return;
    shell.settle(RouteMainController::kIntroDelayMs + RouteMainController::kIntroMs + 100);

    // Five tabs: music and replays.
    toolkit::fireAndForget(shell.manager.pushNamed(QStringLiteral("/home?programID=2005")), QStringLiteral("gallery"));
    RouteProgramHome *home = settledHome(shell, main);
    if (!home || !home->controller())
        return;
    shell.shoot(QStringLiteral("programHome"), QStringLiteral("expanded"));
    home->controller()->showContols(TextDetailControlType::my, [] {}, [](QWidget *) {}, [] {});
    home->controller()->collapseAppBar();
    shell.settle(400);
    shell.shoot(QStringLiteral("programHome"), QStringLiteral("collapsedControls"));
    home->controller()->hideContols();
    shell.settle(100);
    shell.shoot(QStringLiteral("programHome"), QStringLiteral("collapsed"));

    // The appeal sheet over it.
    toolkit::fireAndForget(showAppealWriteDialog(QPointer<QWidget>(home), 1, 2005), QStringLiteral("gallery"));
    shell.settle(600);
    shell.shoot(QStringLiteral("programHome"), QStringLiteral("sheet"));
    shell.root->maybePop();
    shell.settle(600);
    closeHome(shell, main);

    // Three tabs: neither songs nor replays.
    toolkit::fireAndForget(shell.manager.pushNamed(QStringLiteral("/home?programID=1003")), QStringLiteral("gallery"));
    if (settledHome(shell, main))
        shell.shoot(QStringLiteral("programHome"), QStringLiteral("threeTabs"));
    closeHome(shell, main);

    // A programme that cannot be fetched.
    RouteMessage message;
    message.programID = 2005;
    // On the main screen's services, as its "/home" route makes the page.
    const toolkit::AppContext context = main->pageContext();
    RoziziNavigator::push(main->tabPage(), new toolkit::PageRoute(
                                               [context] {
                                                   auto *failing = new RouteProgramHome(context);
                                                   failing->setFetch([](int) -> QCoro::Task<ModelProgram> {
                                                       throw std::runtime_error("no reply");
                                                       co_return ModelProgram();
                                                   });
                                                   return failing;
                                               },
                                               toolkit::RouteSettings{QStringLiteral("/home"), QVariant::fromValue(message)}));
    if (settledHome(shell, main))
        shell.shoot(QStringLiteral("programHome"), QStringLiteral("fetchError"), gallery::Shows::error);
    closeHome(shell, main);
}

} // namespace gallery
