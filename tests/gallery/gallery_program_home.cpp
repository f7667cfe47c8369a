/*
 * Drives the programme home inside an in-process app shell and saves a picture of each state it is
 * brought into. Two separate runs, each with a shell of its own, cover a listener who is not
 * signed in and then the demo member. A run pushes a home without awaiting it, waits until the
 * page is built and its pictures have left the loading state, changes it through its controller or
 * tabs, and shoots. Homes are looked up by type under the main screen, so each one is closed
 * before the next is pushed.
 */
#include "tests/gallery/gallery_program_home.h"

#include "app/controllers/controller_panel_attendance_rank.h"
#include "app/controllers/controller_route_main.h"
#include "app/controllers/controller_route_program_home.h"
#include "app/managers/sign_in_service.h"
#include "app/navigation/dialog_presenter.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/navigation/rozizi_navigator_state.h"
#include "app/routes/route_main.h"
#include "app/routes/route_program_home.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/dialogs/appeal_write_dialog.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/tab_strip.h"
#include "app/widgets/panels/panel_attendance_rank.h"
#include "app/widgets/podcasts/panel_podcast_replay.h"
#include "tests/gallery/gallery_app_shell.h"
#include "tests/gallery/gallery_demo_member.h"
#include "tests/gallery/gallery_state.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QPushButton>

#include <stdexcept>

namespace gallery {

namespace {

// Waits until the home on top has built and its pictures have arrived.
RouteProgramHome *settledHome(GalleryAppShell &shell, RouteMain *main)
{
    // Looked up afresh on each round, because the push is not awaited and the page may not exist
    // yet. Null comes back only when no home was found at all.
    RouteProgramHome *home = nullptr;
    testing_support::waitUntil([&] {
        shell.settle(0);
        const auto homes = main->findChildren<RouteProgramHome *>();
        home = homes.isEmpty() ? nullptr : homes.constLast();
        return home && home->content();
    });
    if (!home)
        return nullptr;
    // Only the loading state holds this wait: a view that ended in any other state lets it pass,
    // and so does a home without image views.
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
    // The homes lie on the main screen's own navigator, not on the shell's root. The settling
    // afterwards lets the page go before settledHome searches by type again and could find the old
    // one.
    main->navigator()->navigator()->maybePop();
    shell.settle(700);
}

// The tab of the home with this title, chosen, once its page shows what shown says.
template<typename Tab>
Tab *chooseTab(GalleryAppShell &shell, RouteProgramHome *home, const QString &title, const QString &picture, const QString &what,
               const std::function<bool(Tab *)> &shown)
{
    // Taken from the titles this home really has, since the set of tabs differs between
    // programmes; indexOf gives -1 for a title it lacks.
    const int index = int(home->controller()->tabTitles().indexOf(title));
    if (index < 0) {
        // The condition can never hold, so an absent tab goes through the same waitForState call,
        // under the same picture name, as a state that does not come.
        waitForState(
            shell, picture, QStringLiteral("the tab ") + title, [] { return false; }, 0);
        return nullptr;
    }
    home->selectTab(index);
    Tab *tab = nullptr;
    waitForState(shell, picture, what, [&] {
        // The page may be the wanted widget itself or only contain it, and may still be null, so
        // both ways are tried again on each round. The shown callback runs only with a non-null
        // tab and needs no check of its own.
        tab = qobject_cast<Tab *>(home->tabs()->page(index));
        if (!tab)
            tab = home->tabs()->page(index) ? home->tabs()->page(index)->findChild<Tab *>() : nullptr;
        return tab && shown(tab);
    });
    // Only visible views count here, unlike in settledHome: a picture on a tab that is not showing
    // may stay in loading and would hold the wait up to its limit.
    testing_support::waitUntil(
        [&] {
            shell.settle(0);
            for (RoziziImageView *view : home->findChildren<RoziziImageView *>()) {
                if (view->isVisible() && view->state() == RoziziImageView::State::loading)
                    return false;
            }
            return true;
        },
        5000);
    shell.settle(700);
    return tab;
}

// The programme on air at the shell's 10:30 as the demo member sees it, signed in: the
// attendance ranking with the member's own row over the top hundred and the attend button.
void renderAttendanceRanking(const QString &outDir)
{
    GalleryAppShell shell(outDir);
    // Declared after the shell it is built on, so it is destroyed first; as a named local it lasts
    // for the whole function.
    const DemoMemberSignedIn member(shell);
    RouteMain *main = showMainScreen(shell);
    if (!main)
        return;
    toolkit::fireAndForget(shell.manager.pushNamed(QStringLiteral("/home?programID=1006")), QStringLiteral("gallery"));
    RouteProgramHome *home = settledHome(shell, main);
    if (!home || !home->controller())
        return;
    const QString picture = QStringLiteral("programHome-attendanceRank");
    // The name passed for the wait is the two parts given to shoot joined by a hyphen; change them
    // together. No picture is taken when the tab comes back null.
    if (chooseTab<PanelAttendanceRank>(shell, home, RouteProgramHomeController::attendTitle(), picture,
                                       QStringLiteral("the member's own row, the ranking and the attend button"),
                                       [](PanelAttendanceRank *rank) {
                                           return rank->myRow() && rank->myRow()->isVisible() && rank->attendShown()
                                                  && !rank->controller()->rankList().isEmpty();
                                       }))
        shell.shoot(QStringLiteral("programHome"), QStringLiteral("attendanceRank"));
    closeHome(shell, main);
}

} // namespace

namespace {

// Homes of the day's programmes as a listener who is not signed in sees them.
void renderHomes(const QString &outDir)
{
    GalleryAppShell shell(outDir);
    // Set before the main screen is created, so the value is already there while the screen is
    // being built.
    shell.graph.env.prefs.setBool(QStringLiteral("guide_shown"), true);
    auto *main = qobject_cast<RouteMain *>(shell.show([](const toolkit::AppContext &context) { return new RouteMain(context); }));
    if (!main)
        return;
    // Waits out the intro's delay and its length, with 100 ms to spare, before the first home is
    // pushed.
    shell.settle(RouteMainController::kIntroDelayMs + RouteMainController::kIntroMs + 100);

    // Five tabs: music and replays.
    toolkit::fireAndForget(shell.manager.pushNamed(QStringLiteral("/home?programID=2005")), QStringLiteral("gallery"));
    RouteProgramHome *home = settledHome(shell, main);
    if (!home || !home->controller())
        return;
    // Has to come before collapseAppBar below, as nothing in this run expands the header again.
    shell.shoot(QStringLiteral("programHome"), QStringLiteral("expanded"));
    // Its programme's information, from the header's first button.
    if (auto *info = home->findChild<QPushButton *>(QStringLiteral("homeInfo"))) {
        info->click();
        shell.shootDialog(QStringLiteral("program_info"));
    }
    // The callbacks do nothing because the controls are only drawn, not pressed. They are shown
    // before the header folds and hidden after the first shot, so one collapsed header serves two
    // pictures.
    home->controller()->showContols(
        TextDetailControlType::my, [] {}, [](QWidget *) {}, [] {});
    home->controller()->collapseAppBar();
    shell.settle(400);
    shell.shoot(QStringLiteral("programHome"), QStringLiteral("collapsedControls"));
    home->controller()->hideContols();
    shell.settle(100);
    shell.shoot(QStringLiteral("programHome"), QStringLiteral("collapsed"));

    // The replay tab: the programme's podcast episodes.
    if (chooseTab<PanelPodcastReplay>(shell, home, RouteProgramHomeController::replayTitle(), QStringLiteral("programHome-replay"),
                                      QStringLiteral("the replay rows"), [](PanelPodcastReplay *replay) {
                                          return replay->body()->state() == LoadState::ready && !replay->rows().isEmpty();
                                      }))
        shell.shoot(QStringLiteral("programHome"), QStringLiteral("replay"));
    // Leaves the replay tab, so that the sheet's picture has the first tab behind it.
    home->selectTab(0);
    shell.settle(400);

    // The appeal sheet over it.
    toolkit::fireAndForget(showAppealWriteDialog(QPointer<QWidget>(home), 1, 2005, &shell.context().get<SignInService>(),
                                                 shell.context().get<DialogPresenter>()),
                           QStringLiteral("gallery"));
    shell.settle(600);
    shell.shoot(QStringLiteral("programHome"), QStringLiteral("sheet"));
    // The sheet is popped from the shell's root and the home from the main screen's navigator, so
    // leaving takes two pops, the sheet first.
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
    // The same programme that loaded above, so the error comes from the replaced fetch alone.
    message.programID = 2005;
    // On the main screen's services, as its "/home" route makes the page.
    const toolkit::AppContext context = main->pageContext();
    // Pushed as a route object instead of by name, because the builder has to exchange the fetch
    // before it hands the page over. The context is captured by value for the builder's own use.
    toolkit::fireAndForget(RoziziNavigator::push(main->tabPage(), new toolkit::PageRoute(
                                                                      [context] {
                                                                          auto *failing = new RouteProgramHome(context);
                                                                          failing->setFetch([](int) -> QCoro::Task<ModelProgram> {
                                                                              throw std::runtime_error("no reply");
                                                                              // Never reached, but it makes the lambda a
                                                                              // coroutine: the exception is then kept in the task
                                                                              // and thrown where the task is awaited, not out of
                                                                              // the call itself.
                                                                              co_return ModelProgram();
                                                                          });
                                                                          return failing;
                                                                      },
                                                                      toolkit::RouteSettings{QStringLiteral("/home"), QVariant::fromValue(message)})),
                           QStringLiteral("gallery"));
    if (settledHome(shell, main))
        shell.shoot(QStringLiteral("programHome"), QStringLiteral("fetchError"), gallery::Shows::error);
    closeHome(shell, main);
}

} // namespace

void renderProgramHomeGallery(const QString &outDir)
{
    // The first shell is gone before the second is made, since each is a local of its function.
    renderHomes(outDir);
    renderAttendanceRanking(outDir);
}

} // namespace gallery
