// The programme schedule and search in the gallery, on the main screen's schedule tab against
// the stand-in's servers in this process for the demo member.
#include "tests/gallery/gallery_schedule.h"

#include "app/managers/manager_auth.h"
#include "app/routes/program_date_picker.h"
#include "app/routes/route_program_list.h"
#include "app/routes/route_program_search.h"
#include "app/widgets/kit/expandable_row.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/kit/tab_strip.h"
#include "app/widgets/tiles/tile_program.h"
#include "testkit/fake_http_server.h"
#include "tests/gallery/gallery_main_tabs.h"
#include "tests/gallery/gallery_state.h"
#include "tests/support/test_helpers.h"
#include "toolkit/fire_and_forget.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>

#include <functional>

namespace gallery {

void renderScheduleGallery(const QString &outDir)
{
    GalleryAppShell shell(outDir);
    // The member's state reads the shell's preferences: it forgets them before the shell goes.
    const auto forget = qScopeGuard([] { AuthManager::resetForTesting(); });
    shell.graph.standin.setClock([&shell] { return QDateTime::fromMSecsSinceEpoch(shell.graph.now(), Qt::UTC); });
    shell.graph.env.prefs.setBool(QStringLiteral("signOut"), false);
    testing_support::runTask(AuthManager::initialize());
    AuthManager::setUserNo(10001);
    AuthManager::setUserID(QStringLiteral("demo"));
    AuthManager::setDispName(QStringLiteral("데모청취자"));
    const auto wait = [&shell](const std::function<bool()> &done) {
        testing_support::waitUntil([&] {
            shell.settle(0);
            return done();
        });
        shell.settle(600);
    };

    // The schedule, chosen on the main screen's bottom bar: each tab, the tab on air with its
    // first programme expanded.
    RouteMain *main = showMainTab(shell, RouteMainController::kProgramListTab);
    auto *list = asScreen<RouteProgramList>(topTabsPage(main));
    if (!list) {
        noteMissingState(QStringLiteral("schedule-tab0"), QStringLiteral("the schedule tab's page"));
        return;
    }
    wait([list] { return !list->isLoading(); });
    shell.settle(RouteProgramList::kMoveDelayMs);
    for (int tab = 0; tab < 3; ++tab) {
        list->tabs()->setCurrentIndex(tab);
        shell.settle(600);
        shell.shoot(QStringLiteral("schedule"), QStringLiteral("tab%1").arg(tab));
    }
    if (FastScrollArea *area = list->listArea(2)) {
        const auto tiles = area->widget()->findChildren<TileProgram *>(QString(), Qt::FindDirectChildrenOnly);
        const int onAir = list->onAirIndex(2);
        if (onAir < tiles.size() && tiles.at(onAir)->expandIcon()) {
            tiles.at(onAir)->row()->setExpanded(true);
            wait([tile = tiles.at(onAir)] { return !tile->isLoading(); });
            shell.shoot(QStringLiteral("schedule"), QStringLiteral("expanded"));
            tiles.at(onAir)->row()->setExpanded(false);
            shell.settle(600);
        }
    }
    // A programme's songs that could not be had (the song lists fail from here on: no picture
    // after this one opens them): the first channel's programme on air expanded.
    list->tabs()->setCurrentIndex(0);
    shell.settle(600);
    shell.graph.standin.server(QStringLiteral("appData")).route(QStringLiteral("/50/02/GetInfo_Song_List.asp"), fakes::FakeReply::text("down", 500));
    if (FastScrollArea *area = list->listArea(0)) {
        const auto tiles = area->widget()->findChildren<TileProgram *>(QString(), Qt::FindDirectChildrenOnly);
        const int onAir = list->onAirIndex(0);
        if (onAir < tiles.size() && tiles.at(onAir)->expandIcon()) {
            const QPointer<TileProgram> tile = tiles.at(onAir);
            tile->row()->setExpanded(true);
            wait([tile] { return !tile || !tile->isLoading(); });
            shell.shoot(QStringLiteral("schedule"), QStringLiteral("songsFailed"), gallery::Shows::error);
            if (tile)
                tile->row()->setExpanded(false);
            shell.settle(600);
        } else {
            noteMissingState(QStringLiteral("schedule-songsFailed"), QStringLiteral("a programme on air with songs on the first channel"));
        }
    }

    // The day picker, then the day before yesterday (a channel without programmes).
    toolkit::fireAndForget(list->selectDatePicker(), QStringLiteral("gallery"));
    shell.settle(600);
    shell.shoot(QStringLiteral("schedule"), QStringLiteral("picker"));
    if (auto *picker = shell.root->findChild<ProgramDatePicker *>()) {
        picker->calendar()->setSelectedDate(list->selectedDate().date().addDays(-2));
        picker->okButton()->click();
        wait([list] { return list->datePicked(); });
        list->tabs()->setCurrentIndex(2);
        shell.settle(600);
        shell.shoot(QStringLiteral("schedule"), QStringLiteral("emptyChannel"));
        list->tabs()->setCurrentIndex(0);
        shell.settle(600);
        shell.shoot(QStringLiteral("schedule"), QStringLiteral("pastDay"));
    }

    // The search: everything, then part of a name.
    list->searchButton()->click();
    shell.settle(800);
    if (auto *search = shell.root->findChild<RouteProgramSearch *>()) {
        shell.shoot(QStringLiteral("schedule"), QStringLiteral("search"));
        search->field()->setText(QStringLiteral("음악"));
        shell.settle(RouteProgramSearch::kRebuildDelayMs + 100);
        shell.shoot(QStringLiteral("schedule"), QStringLiteral("searchResult"));
    }
    backToTab(shell, main);

    AuthManager::setUserNo(0);
}

} // namespace gallery
