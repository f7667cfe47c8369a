// The on-air screen in the gallery, on the main screen against the stand-in in this process:
// each channel's page with its programme's pictures and the panel floating, the panel with
// the time-machine strip behind live, and the podcast page with the panel docked, at its top
// and scrolled.
#include "tests/gallery/gallery_onair.h"

#include "app/controllers/controller_floating_bottom_panel.h"
#include "app/controllers/controller_route_main.h"
#include "app/controllers/controller_route_onair.h"
#include "app/routes/route_main.h"
#include "app/routes/route_onair.h"
#include "app/routes/route_onair_podcast.h"
#include "app/widgets/controls/control_onair_appbar.h"
#include "app/widgets/controls/control_pager.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/panels/panel_onair_channel.h"
#include "tests/gallery/gallery_app_shell.h"

#include <QPushButton>
#include <QScrollBar>

namespace {

// Lets the pages move, the channel's data and the pictures arrive from the stand-in.
void settlePictures(GalleryAppShell &shell, RouteMain *main, int channel)
{
    shell.settle(PagerController::kAnimationMs + 100);
    testing_support::waitUntil([&] {
        shell.settle(0);
        auto *onair = qobject_cast<RouteOnair *>(main->tabPage());
        PanelOnairChannel *page = onair ? onair->channelPage(channel) : nullptr;
        if (!page || !page->backgroundView() || page->program().ch != channel)
            return false;
        for (RoziziImageView *view : {page->backgroundView(), page->djView()}) {
            if (view && view->state() == RoziziImageView::State::loading)
                return false;
        }
        return true;
    });
    shell.settle();
}

} // namespace

void renderOnairGallery(const QString &outDir)
{
    GalleryAppShell shell(outDir);
    shell.graph.env.prefs.setBool(QStringLiteral("guide_shown"), true);
    // The podcast page's banners and recommendations, which the start's checks fetch
    // before the main screen is built.
    testing_support::runTask(shell.graph.root.programInfoDataManager().updatePodcastBanner());
    testing_support::runTask(shell.graph.root.programInfoDataManager().updatePodcastRecommend());
    auto *main = qobject_cast<RouteMain *>(shell.show([](const toolkit::AppContext &context) { return new RouteMain(context); }));
    if (!main)
        return;
    shell.settle(RouteMainController::kIntroDelayMs + RouteMainController::kIntroMs + 100);

    RouteOnairController &onair = main->routeOnairController();
    for (const int channel : {1, 2, 0}) {
        onair.setTabIndex(channel);
        settlePictures(shell, main, channel);
        shell.shoot(QStringLiteral("onair"), QStringLiteral("channel%1").arg(channel));
    }

    shell.graph.behindLive(20 * 60 * 1000);
    shell.settle(2 * FloatingBottomPanelController::kAnimationMs + 100);
    shell.shoot(QStringLiteral("onair"), QStringLiteral("timeMachine"));
    shell.graph.backToLive();
    shell.settle(2 * FloatingBottomPanelController::kAnimationMs + 100);

    onair.setTabIndex(RouteOnairController::kPodcastPage);
    shell.settle(PagerController::kAnimationMs + 2 * FloatingBottomPanelController::kAnimationMs + 100);
    shell.shoot(QStringLiteral("onair"), QStringLiteral("podcastDocked"));

    // Scrolled until the "음악" section's header stands just below the channel tabs: the
    // cards above it have passed under the tabs' ground.
    auto *onairPage = qobject_cast<RouteOnair *>(main->tabPage());
    auto *podcasts = onairPage ? onairPage->findChild<RouteOnairPodcast *>() : nullptr;
    QPushButton *seeAll = podcasts ? podcasts->seeAllButton(QStringLiteral("seeAllCategory2")) : nullptr;
    if (!seeAll)
        return;
    QWidget *header = seeAll->parentWidget();
    const int headerTop = header->mapTo(podcasts->scrollArea()->widget(), QPoint(0, 0)).y();
    podcasts->scrollArea()->verticalScrollBar()->setValue(headerTop - ControlOnairAppbar::kHeight);
    shell.settle();
    shell.shoot(QStringLiteral("onair"), QStringLiteral("podcastScrolled"));
}
