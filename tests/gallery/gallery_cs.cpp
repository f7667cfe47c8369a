// The customer-service screens, the all-menu and the events in the gallery, each as the
// window shows it over the stand-in.
#include "tests/gallery/gallery_cs.h"

#include "app/managers/manager_auth.h"
#include "app/managers/manager_goto.h"
#include "app/routes/route_all_menu.h"
#include "app/routes/route_cs_center.h"
#include "app/routes/route_event.h"
#include "app/routes/route_faq.h"
#include "app/routes/route_one_to_one_ask.h"
#include "app/routes/route_one_to_one_list.h"
#include "app/widgets/kit/counted_line_edit.h"
#include "app/widgets/kit/counted_text_edit.h"
#include "app/widgets/kit/expandable_row.h"
#include "app/widgets/kit/tab_strip.h"
#include "platform/platform_services.h"
#include "tests/gallery/gallery_app_shell.h"

#include <QPushButton>

namespace gallery {

namespace {

using ::showScreen;

// The stand-in's demo member.
constexpr int kDemoUserNo = 10001;

template<typename Screen>
Screen *showScreen(GalleryAppShell &shell)
{
    return showScreen<Screen>(shell, [](const toolkit::AppContext &context) { return new Screen(context); });
}

} // namespace

void renderCsGallery(const QString &outDir)
{
    const QString screen = QStringLiteral("cs");
    GalleryAppShell shell(outDir);
    const GallerySignInState signInState;
    // The all-menu signed out, then signed in.
    platform::preferences().setBool(QStringLiteral("signOut"), true);
    showScreen<RouteAllMenu>(shell);
    shell.shoot(screen, QStringLiteral("allmenu-signed-out"));
    platform::preferences().setBool(QStringLiteral("signOut"), false);
    // The demo member as the start-up check leaves a stored member: the account package knows
    // the member too, which the member-data page opened from the menu reads.
    AuthManager::setUserNo(kDemoUserNo);
    testing_support::runTask(AuthManager::checkUserInfo(shell.graph.root.myDataManager()));
    showScreen<RouteAllMenu>(shell);
    shell.shoot(screen, QStringLiteral("allmenu-signed-in"));

    AuthManager::setUserNo(kDemoUserNo);
    showScreen<RouteCSCenter>(shell);
    shell.shoot(screen, QStringLiteral("centre"));

    if (auto *faq = showScreen<RouteFaq>(shell); faq && faq->rows().size() > 1) {
        faq->rows().at(1)->setExpanded(true);
        // Opening an entry counts a view: it reaches the stand-in before the picture is done
        // with, so that nothing done after the picture finds it still on its way.
        const auto counted = [&shell] { return !shell.graph.standin.server(QStringLiteral("statistics")).requestsTo(QStringLiteral("/50/99/Data_ViewCount_FAQ.asp")).isEmpty(); };
        gallery::waitFor(counted);
        shell.settle(400);
    }
    shell.shoot(screen, QStringLiteral("faq"));

    auto *questions = showScreen<RouteOneToOneList>(shell);
    if (questions && !questions->rows().isEmpty())
        questions->rows().first()->setExpanded(true);
    shell.shoot(screen, QStringLiteral("questions"));
    // A new question: first the question whether the usage tips answer it.
    if (auto *ask = questions ? questions->findChild<QPushButton *>(QStringLiteral("askButton")) : nullptr) {
        ask->click();
        shell.shootDialog(QStringLiteral("before_onetooneask"));
    }

    auto *form = showScreen<RouteOneToOneAsk>(shell, [](const toolkit::AppContext &) { return new RouteOneToOneAsk; });
    if (form) {
        form->titleField()->setText(QStringLiteral("녹음이 중간에 멈춰요"));
        form->bodyField()->setPlainText(QStringLiteral("한 시간쯤 녹음하면 파일이 더 이상 커지지 않습니다."));
        shell.settle(200);
    }
    shell.shoot(screen, QStringLiteral("form"));
    AuthManager::setUserNo(0);

    // The events tab, each of its tabs, the banners in the server's order.
    BannerRotator::Sources inOrder;
    inOrder.shuffle = [](QList<ModelSubBanner> &) {};
    auto *events = showScreen<RouteEvent>(shell, [inOrder](const toolkit::AppContext &context) {
        return new RouteEvent(context.get<GotoManager>(), context, inOrder);
    });
    const QStringList tabs{QStringLiteral("all"), QStringLiteral("events"), QStringLiteral("performances"), QStringLiteral("notices")};
    for (int tab = 0; tab < tabs.size(); ++tab) {
        if (events) {
            events->tabs()->setCurrentIndex(tab);
            shell.settleLoaded();
        }
        shell.shoot(QStringLiteral("events"), tabs.at(tab));
    }
}

} // namespace gallery
