#pragma once

#include "app/controllers/controller_route_main.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/navigation/rozizi_navigator_state.h"
#include "app/routes/route_main.h"
#include "app/widgets/controls/control_bottom_navigation_bar.h"
#include "tests/gallery/gallery_app_shell.h"
#include "tests/gallery/gallery_demo_member.h"
#include "tests/gallery/gallery_state.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QAbstractButton>
#include <QTest>

#include <functional>

// The pages of the main screen's bottom tabs as the listener meets them: inside the main
// screen, under its player bar and over its bottom tabs, each reached as the listener reaches
// it (the tab chosen on the bar, a page opened from a row of the tab's page).
namespace gallery {

// How long a page takes to come in on a navigator, with some to spare.
constexpr int kPageInMs = 800;

// The page on top of the main screen's tabs' navigator: the tab's own page, or the page
// opened over it.
inline QWidget *topTabsPage(RouteMain *main)
{
    toolkit::Navigator *pages = main && main->navigator() ? main->navigator()->navigator() : nullptr;
    if (!pages || pages->routes().size() <= 1)
        return main ? main->tabPage() : nullptr;
    auto *route = qobject_cast<toolkit::PageRoute *>(pages->currentRoute());
    return route ? route->page() : nullptr;
}

template<typename Screen>
Screen *asScreen(QWidget *page)
{
    if (!page)
        return nullptr;
    if (auto *shown = qobject_cast<Screen *>(page))
        return shown;
    return page->findChild<Screen *>();
}

// Chooses the bottom tab by a tap on the bar through the window, as the listener does, and
// waits until its page has loaded.
inline void chooseTab(GalleryAppShell &shell, RouteMain *main, int tab)
{
    auto *bar = main ? qobject_cast<ControlBottomNavigationBar *>(main->bottomNavigationBar()) : nullptr;
    QAbstractButton *button = bar ? bar->tab(tab) : nullptr;
    if (!button) {
        noteMissingState(QStringLiteral("tab %1").arg(tab), QStringLiteral("the bottom bar's tab"));
        return;
    }
    QTest::mouseClick(shell.manager.windowHandle(), Qt::LeftButton, {}, button->mapTo(&shell.manager, button->rect().center()));
    shell.settle(kPageInMs);
    shell.settleLoaded();
}

// The main screen (see showMainScreen) on the bottom tab chosen on its bar.
inline RouteMain *showMainTab(GalleryAppShell &shell, int tab)
{
    RouteMain *main = showMainScreen(shell);
    if (main && tab != RouteMainController::kOnairTab)
        chooseTab(shell, main, tab);
    return main;
}

// Waits until the page on top of the tabs' navigator is Screen (or holds one) and has loaded;
// answers it, or nullptr after noting the picture's missing state.
template<typename Screen>
Screen *waitForTabsPage(GalleryAppShell &shell, RouteMain *main, const QString &picture)
{
    if (!waitForState(shell, picture, QStringLiteral("the page opened over the tab"), [main] { return asScreen<Screen>(topTabsPage(main)) != nullptr; }))
        return nullptr;
    shell.settle(kPageInMs);
    shell.settleLoaded();
    return asScreen<Screen>(topTabsPage(main));
}

// Presses a row or button of a page on the tabs (the all-menu's rows, MY's links) and answers
// the page it opens over the tab, once loaded.
template<typename Screen>
Screen *openFromTab(GalleryAppShell &shell, RouteMain *main, QAbstractButton *button, const QString &picture)
{
    if (!button) {
        noteMissingState(picture, QStringLiteral("the row that opens the page"));
        return nullptr;
    }
    button->click();
    return waitForTabsPage<Screen>(shell, main, picture);
}

// Opens the page build makes over the selected tab, on the tabs' navigator, as a tile or row
// of the tab's page opens it; answers it once loaded.
template<typename Screen>
Screen *pushOverTab(GalleryAppShell &shell, RouteMain *main, const std::function<QWidget *(const toolkit::AppContext &)> &build,
                    const QString &picture)
{
    if (!main)
        return nullptr;
    const toolkit::AppContext context = main->pageContext();
    auto *route = new toolkit::PageRoute([build, context] { return build(context); });
    toolkit::fireAndForget(RoziziNavigator::push(main->tabPage(), route), QStringLiteral("gallery"));
    return waitForTabsPage<Screen>(shell, main, picture);
}

// Back to the tab's own page, every page opened over it closed.
inline void backToTab(GalleryAppShell &shell, RouteMain *main)
{
    toolkit::Navigator *pages = main && main->navigator() ? main->navigator()->navigator() : nullptr;
    if (!pages)
        return;
    pages->popUntil([](const toolkit::Route &route) { return route.isFirst(); });
    shell.settle(kPageInMs);
}

} // namespace gallery
