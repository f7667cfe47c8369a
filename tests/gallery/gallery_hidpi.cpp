// The gallery's section at a device pixel ratio of 2: the same window as elsewhere, so that
// the look on a screen at 200 % (icons, pictures, rounded corners, text) is reviewed with the
// rest.
#include "tests/gallery/gallery_hidpi.h"

#include "app/routes/route_my.h"
#include "app/routes/route_program_list.h"
#include "app/widgets/dialogs/dialog_twobutton.h"
#include "app/widgets/dialogs/dialog_twobutton_popup.h"
#include "tests/gallery/gallery_app_shell.h"
#include "tests/gallery/gallery_demo_member.h"
#include "tests/gallery/gallery_main_tabs.h"
#include "tests/gallery/gallery_state.h"
#include "toolkit/fire_and_forget.h"

namespace gallery {

void renderHiDpiGallery(const QString &outDir)
{
    const QString screen = QStringLiteral("hidpi");
    GalleryAppShell shell(outDir);
    const DemoMemberSignedIn member(shell);
    RouteMain *main = showMainScreen(shell);
    if (!main)
        return;
    if (!qFuzzyCompare(shell.manager.devicePixelRatioF(), kHiDpiRatio))
        noteMissingState(screen + QStringLiteral("-onair"), QStringLiteral("a device pixel ratio of %1 (the window has %2)").arg(kHiDpiRatio).arg(shell.manager.devicePixelRatioF()));
    shell.shoot(screen, QStringLiteral("onair"));

    // A dialog and a sheet over the on-air tab.
    QPointer<QWidget> root = shell.root;
    TwobuttonDialogOptions question;
    question.icon = DialogIcon::question;
    toolkit::fireAndForget(showTwobuttonDialog(root, QStringLiteral("확인"), QStringLiteral("취소"), QStringLiteral("녹음을 멈추고\n다른 채널을 들으시겠습니까?"), question),
                           QStringLiteral("gallery"));
    shell.settle(600);
    shell.shoot(screen, QStringLiteral("dialog"));
    shell.root->popUntil([](const toolkit::Route &route) { return route.isFirst(); });
    shell.settle(600);
    toolkit::fireAndForget(showTwobuttonPopup(root, QStringLiteral("신고하기"), {}, {}, QStringLiteral("가리기")), QStringLiteral("gallery"));
    shell.settle(600);
    shell.shoot(screen, QStringLiteral("sheet"));
    shell.root->popUntil([](const toolkit::Route &route) { return route.isFirst(); });
    shell.settle(600);

    // The schedule, "MY" and the all-menu, each chosen on the bottom bar.
    chooseTab(shell, main, RouteMainController::kProgramListTab);
    if (auto *list = asScreen<RouteProgramList>(topTabsPage(main))) {
        waitForState(shell, screen + QStringLiteral("-schedule"), QStringLiteral("the schedule's programmes"), [list] { return !list->isLoading(); });
        shell.settle(RouteProgramList::kMoveDelayMs + 600);
    }
    shell.shoot(screen, QStringLiteral("schedule"));
    chooseTab(shell, main, RouteMainController::kMyTab);
    if (auto *page = asScreen<RouteMy>(topTabsPage(main)))
        waitForState(shell, screen + QStringLiteral("-my"), QStringLiteral("the member's lists"), [page] { return !page->isLoading(); });
    shell.shoot(screen, QStringLiteral("my"));
    chooseTab(shell, main, RouteMainController::kAllMenuTab);
    shell.shoot(screen, QStringLiteral("allMenu"));
}

} // namespace gallery
