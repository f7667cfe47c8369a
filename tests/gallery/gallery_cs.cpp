// The customer-service screens, the all-menu and the events in the gallery, each as the
// window shows it over the stand-in: inside the main screen, reached from its bottom tabs.
#include "tests/gallery/gallery_cs.h"

#include "app/managers/manager_auth.h"
#include "app/managers/setting_register.h"
#include "app/routes/route_all_menu.h"
#include "app/routes/route_cs_center.h"
#include "app/routes/route_event.h"
#include "app/routes/route_faq.h"
#include "app/routes/route_one_to_one_ask.h"
#include "app/routes/route_one_to_one_list.h"
#include "app/widgets/dialogs/dialog_before_onetooneask.h"
#include "app/widgets/kit/counted_line_edit.h"
#include "app/widgets/kit/counted_text_edit.h"
#include "app/widgets/kit/expandable_row.h"
#include "app/widgets/kit/tab_strip.h"
#include "tests/gallery/gallery_app_shell.h"
#include "tests/gallery/gallery_main_tabs.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace gallery {

namespace {

// The stand-in's demo member.
constexpr int kDemoUserNo = 10001;

RouteAllMenu *showAllMenu(GalleryAppShell &shell, RouteMain *&main)
{
    main = showMainTab(shell, RouteMainController::kAllMenuTab);
    return asScreen<RouteAllMenu>(topTabsPage(main));
}

} // namespace

void renderCsGallery(const QString &outDir)
{
    const QString screen = QStringLiteral("cs");
    GalleryAppShell shell(outDir);
    const GallerySignInState signInState;
    RouteMain *main = nullptr;
    // The all-menu signed out, then signed in.
    SettingRegister::signedOut.set(true);
    showAllMenu(shell, main);
    shell.shoot(screen, QStringLiteral("allmenu-signed-out"));
    SettingRegister::signedOut.set(false);
    // The demo member as the start-up check leaves a stored member: the account package knows
    // the member too, which the member-data page opened from the menu reads.
    AuthManager::setUserNo(kDemoUserNo);
    testing_support::runTask(AuthManager::checkUserInfo(shell.graph.root.myDataManager()));
    // Held weakly from here on: what a picture's checks do to the window (the double-click
    // sweep goes back and changes tabs) may take a page away.
    const QPointer<RouteAllMenu> menu = showAllMenu(shell, main);
    shell.shoot(screen, QStringLiteral("allmenu-signed-in"));

    // The customer centre from its row, the frequent questions and the inquiries from its rows.
    const QPointer<RouteCSCenter> centre = openFromTab<RouteCSCenter>(shell, main, menu ? menu->row(QStringLiteral("고객센터")) : nullptr, QStringLiteral("cs-centre"));
    shell.shoot(screen, QStringLiteral("centre"));

    if (auto *faq = openFromTab<RouteFaq>(shell, main, centre ? centre->faqRow() : nullptr, QStringLiteral("cs-faq")); faq && faq->rows().size() > 1) {
        faq->rows().at(1)->setExpanded(true);
        // Opening an entry counts a view: it reaches the stand-in before the picture is done
        // with, so that nothing done after the picture finds it still on its way.
        const auto counted = [&shell] { return !shell.graph.standin.server(QStringLiteral("statistics")).requestsTo(QStringLiteral("/50/99/Data_ViewCount_FAQ.asp")).isEmpty(); };
        gallery::waitFor(counted);
        shell.settle(400);
    }
    shell.shoot(screen, QStringLiteral("faq"));
    if (main && main->navigator())
        main->navigator()->navigator()->maybePop();
    shell.settle(kPageInMs);

    const QPointer<RouteOneToOneList> questions = openFromTab<RouteOneToOneList>(shell, main, centre ? centre->questionsRow() : nullptr, QStringLiteral("cs-questions"));
    if (questions && !questions->rows().isEmpty())
        questions->rows().first()->setExpanded(true);
    shell.shoot(screen, QStringLiteral("questions"));
    // The keyboard's focus as it shows: Tab through the page to "문의하기", ringed; a click
    // beside it puts the ring away.
    if (QPushButton *ask = questions ? questions->askButton() : nullptr) {
        for (int tabs = 0; tabs < 20 && QApplication::focusWidget() != ask; ++tabs) {
            QTest::keyClick(shell.manager.windowHandle(), Qt::Key_Tab);
            shell.settle(0);
        }
        shell.shoot(screen, QStringLiteral("questions_keyboard"));
        QTest::mouseClick(shell.manager.windowHandle(), Qt::LeftButton, {}, QPoint(shell.manager.width() / 2, 90));
        shell.settle(0);
    }
    // A new question: first the question whether the usage tips answer it, then its "확인"
    // opens the form over the tab.
    if (QPushButton *ask = questions ? questions->askButton() : nullptr) {
        ask->click();
        shell.settle(600);
        shell.shoot(QStringLiteral("dialog"), QStringLiteral("before_onetooneask"));
        auto *before = shell.manager.findChild<BeforeOneToOneAskDialog *>();
        if (before)
            before->confirmButton()->click();
        RouteOneToOneAsk *form = nullptr;
        if (waitForState(shell, QStringLiteral("cs-form"), QStringLiteral("the inquiry form over the tab"),
                         [&] {
                             // The dialog goes out before the form comes in.
                             shell.settle(50);
                             return (form = shell.manager.findChild<RouteOneToOneAsk *>()) != nullptr;
                         })) {
            shell.settle(kPageInMs);
            form->titleField()->setText(QStringLiteral("녹음이 중간에 멈춰요"));
            form->bodyField()->setPlainText(QStringLiteral("한 시간쯤 녹음하면 파일이 더 이상 커지지 않습니다."));
            shell.settle(200);
            shell.shoot(screen, QStringLiteral("form"));
        }
        backToTab(shell, main);
    } else {
        noteMissingState(QStringLiteral("cs-form"), QStringLiteral("the inquiries' 문의하기"));
    }
    AuthManager::setUserNo(0);

    // The events tab chosen on the bar, each of its tabs.
    main = showMainTab(shell, RouteMainController::kEventTab);
    const QPointer<RouteEvent> events = asScreen<RouteEvent>(topTabsPage(main));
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
