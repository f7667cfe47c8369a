// The podcast lists and tiles in the gallery, each as the window shows it over the stand-in.
#include "tests/gallery/gallery_podcasts.h"

#include "app/controllers/controller_floating_bottom_panel.h"
#include "app/controllers/controller_route_onair.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/manager_podcast.h"
#include "app/managers/manager_program_info_data.h"
#include "app/navigation/rozizi_navigator_state.h"
#include "app/routes/route_main.h"
#include "app/routes/route_my.h"
#include "app/routes/route_my_lists.h"
#include "app/routes/route_onair_podcast.h"
#include "app/routes/route_podcast_episode_list.h"
#include "app/widgets/controls/control_pager.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/podcasts/tile_podcast_item.h"
#include "app/widgets/podcasts/tile_podcast_listen.h"
#include "app/widgets/podcasts/tile_podcast_program.h"
#include "app/widgets/podcasts/tile_podcast_recommend.h"
#include "app/widgets/podcasts/tile_podcast_square.h"
#include "tests/gallery/gallery_app_shell.h"
#include "tests/gallery/gallery_demo_member.h"
#include "tests/gallery/gallery_main_tabs.h"
#include "tests/gallery/gallery_state.h"
#include "tests/support/test_helpers.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace gallery {

namespace {

// The stand-in's programme with three pages of episodes.
constexpr int kPagedProgramme = 11003;

// A programme's episodes opened over the on-air tab's podcast page, as its podcast tiles open
// them.
RoutePodcastEpisodeList *showEpisodes(GalleryAppShell &shell, int progID)
{
    shell.graph.root.podcastManager().dispose();
    RouteMain *main = showMainScreenWithPodcasts(shell);
    if (!main)
        return nullptr;
    main->routeOnairController().setTabIndex(RouteOnairController::kPodcastPage);
    shell.settle(PagerController::kAnimationMs + 2 * FloatingBottomPanelController::kAnimationMs + 100);
    auto *list = pushOverTab<RoutePodcastEpisodeList>(
        shell, main, [progID](const toolkit::AppContext &context) { return new RoutePodcastEpisodeList(context, progID); },
        QStringLiteral("podcasts-episodes"));
    if (!list)
        return nullptr;
    gallery::waitFor([&] { return list->body()->state() != LoadState::loading; });
    return list;
}

ModelPodcast samplePodcast(std::optional<int> saved = std::nullopt, std::optional<int> length = std::nullopt)
{
    ModelPodcast podcast;
    podcast.progInfo.progID = kPagedProgramme;
    podcast.progInfo.progName = QStringLiteral("아침 뉴스 브리핑");
    podcast.progInfo.thumb = ModelPodcastProgram::imageUrl(QStringLiteral("pc_11003_t.jpg")); // the record keeps the full address
    ModelPodcastEpisode episode;
    episode.itemID = 30024;
    episode.itemTitle = QStringLiteral("24회 오늘의 주요 뉴스와 날씨");
    episode.duration = 4900;
    episode.cntLike = 34;
    episode.cntReply = 12;
    podcast.itemList = {episode};
    podcast.savedTime = saved;
    podcast.playbackTime = length;
    return podcast;
}

// The podcasts the demo member heard, as the podcast player keeps each episode when its
// listening ends: the record it played, with where the listener stopped and its length.
void listenedTo(MyDataManager &myData, const QList<ModelPodcast> &podcasts)
{
    qsizetype at = 0;
    for (ModelPodcast podcast : podcasts) {
        if (podcast.itemList.isEmpty())
            continue;
        const int length = podcast.itemList.first().duration > 0 ? podcast.itemList.first().duration : 1800;
        podcast.playbackTime = length;
        podcast.savedTime = at % 2 == 0 ? length / (3 + int(at)) : 0; // 0: heard to the end
        testing_support::runTask(myData.addListenPodcast(podcast));
        ++at;
    }
}

} // namespace

void renderPodcastListsGallery(const QString &outDir)
{
    const QString screen = QStringLiteral("podcasts");
    {
        GalleryAppShell shell(outDir);
        // Held weakly: what a picture's checks do to the window may take the page away.
        if (const QPointer<RoutePodcastEpisodeList> list = showEpisodes(shell, kPagedProgramme)) {
            shell.shoot(screen, QStringLiteral("episodes"));
            if (list)
                list->scrollArea()->verticalScrollBar()->setValue(400);
            shell.settle(400);
            shell.shoot(screen, QStringLiteral("episodes-folded"));
        }
        // Every tile once, on one page.
        shell.show([](const toolkit::AppContext &context) {
            auto *page = new QWidget;
            page->setAutoFillBackground(true);
            auto *column = new QVBoxLayout(page);
            column->setSpacing(0);
            const ModelPodcast podcast = samplePodcast();
            column->addWidget(new TilePodcastItem(context, podcast.itemList.first(), podcast.progInfo));
            column->addWidget(new TilePodcastRecommend(context, podcast));
            column->addWidget(new TilePodcastProgram(context, podcast.progInfo));
            column->addWidget(new TilePodcastListen(context, samplePodcast(300, 600)));
            auto *squares = new QHBoxLayout;
            squares->addWidget(new TilePodcastSquare(context, podcast.progInfo));
            squares->addWidget(new TilePodcastSquare(context, podcast.progInfo, podcast.itemList.first()));
            squares->addStretch(1);
            column->addLayout(squares);
            column->addStretch(1);
            return page;
        });
        shell.shoot(screen, QStringLiteral("tiles"));
        // A first page that failed.
        if (auto *list = showEpisodes(shell, kPagedProgramme)) {
            list->body()->setState(LoadState::error);
            shell.settle(100);
            shell.shoot(screen, QStringLiteral("episodes-error"), gallery::Shows::error);
        }
    }
    {
        // The on-air screen's podcast page with the stand-in's banners and recommendations, for
        // the demo member, as the main screen shows it under its channel tabs with the player
        // bar docked: its top with the banner's picture, its categories (the Christian one
        // without programmes), and a category that could not be had.
        GalleryAppShell shell(outDir);
        const DemoMemberSignedIn member(shell);
        const QPointer<RouteMain> main = showMainScreenWithPodcasts(shell);
        // Found anew at each use: what a picture's checks do to the screen (the double-click
        // sweep plays the banner's episode) may build the page again.
        const auto podcastPage = [&main]() -> RouteOnairPodcast * { return main ? main->findChild<RouteOnairPodcast *>() : nullptr; };
        const auto showPodcastPage = [&] {
            main->routeOnairController().setTabIndex(RouteOnairController::kPodcastPage);
            shell.settle(PagerController::kAnimationMs + 2 * FloatingBottomPanelController::kAnimationMs + 100);
        };
        if (main) {
            showPodcastPage();
            waitForState(shell, QStringLiteral("podcasts-page"), QStringLiteral("the banner's picture and every section"), [&] {
                RouteOnairPodcast *page = podcastPage();
                if (!page || !page->isVisible())
                    return false;
                const auto *banner = page->banner()->findChild<RoziziImageView *>(QStringLiteral("podcastBannerImage"));
                return banner && banner->isVisible() && banner->state() == RoziziImageView::State::picture
                       && std::all_of(std::begin(RouteOnairPodcast::kCategories), std::end(RouteOnairPodcast::kCategories),
                                      [&](int category) { return page->categoryBody(category)->state() != LoadState::loading; });
            });
        }
        if (podcastPage())
            shell.shoot(screen, QStringLiteral("page"));
        if (RouteOnairPodcast *page = podcastPage()) {
            page->scrollArea()->ensureWidgetVisible(page->seeAllButton(QStringLiteral("seeAllCategory3")), 0, 400);
            shell.settle(400);
            shell.shoot(screen, QStringLiteral("page-categories"));
        }
        if (RouteOnairPodcast *page = podcastPage()) {
            page->categoryBody(2)->setState(LoadState::error);
            shell.settle(100);
            shell.shoot(screen, QStringLiteral("page-category-error"), gallery::Shows::error);
        }
        // The full lists behind the page's "모두보기": the recommendations, one category's
        // programmes, and the podcasts heard last.
        for (const auto &[button, list] : {std::pair{"seeAllRecommend", "recommendList"}, std::pair{"seeAllCategory1", "programList"}}) {
            RouteOnairPodcast *page = podcastPage();
            if (!page)
                break;
            page->scrollArea()->verticalScrollBar()->setValue(0);
            shell.settle(400);
            if (openListPage(shell, page->seeAllButton(QString::fromLatin1(button)), QStringLiteral("podcasts-") + QString::fromLatin1(list)))
                shell.shoot(screen, QString::fromLatin1(list));
            main->navigator()->navigator()->maybePop();
            shell.settle(800);
        }
        // Heard: the member's liked episodes and the recommendations that have their pictures.
        QList<ModelPodcast> heardOnes = testing_support::runTask(shell.graph.root.myDataManager().getMyLikePodcastList());
        for (const ModelPodcast &recommended : shell.graph.root.programInfoDataManager().podcastRecommends().value_or(QList<ModelPodcast>()))
            heardOnes.append(recommended);
        QList<ModelPodcast> shown;
        for (const ModelPodcast &podcast : heardOnes) {
            const bool seen = std::any_of(shown.cbegin(), shown.cend(), [&podcast](const ModelPodcast &other) {
                return !podcast.itemList.isEmpty() && !other.itemList.isEmpty() && other.itemList.first().itemID == podcast.itemList.first().itemID;
            });
            if (!seen && !podcast.itemList.isEmpty() && !podcast.progInfo.thumb.isEmpty())
                shown.append(podcast);
        }
        listenedTo(shell.graph.root.myDataManager(), shown.mid(0, 5));
        // The page reads them when it is shown again: after a look at the radio's first page.
        if (main) {
            main->routeOnairController().setTabIndex(0);
            shell.settle(PagerController::kAnimationMs + 2 * FloatingBottomPanelController::kAnimationMs + 100);
            showPodcastPage();
            if (waitForState(shell, QStringLiteral("podcasts-listened"), QStringLiteral("the listened section"), [&] {
                    const RouteOnairPodcast *page = podcastPage();
                    return page && page->listenSection()->isVisible();
                })) {
                if (openListPage(shell, podcastPage()->seeAllButton(QStringLiteral("seeAllListen")), QStringLiteral("podcasts-listened")))
                    shell.shoot(screen, QStringLiteral("listened"));
                main->navigator()->navigator()->maybePop();
                shell.settle(800);
            }
        }

        // The attendance record from the "MY" tab, and the same when it could not be had.
        RouteMain *myTab = showMainTab(shell, RouteMainController::kMyTab);
        auto *myPage = asScreen<RouteMy>(topTabsPage(myTab));
        const QPointer<RouteMyAttend> attend = openFromTab<RouteMyAttend>(shell, myTab, myPage ? myPage->attendButton() : nullptr, QStringLiteral("podcasts-my-attend"));
        if (attend) {
            gallery::waitFor([&] { return !attend || attend->body()->state() != LoadState::loading; });
            shell.shoot(screen, QStringLiteral("my-attend"));
        }
        if (attend) {
            attend->body()->setState(LoadState::error);
            shell.settle(100);
            shell.shoot(screen, QStringLiteral("my-attend-error"), gallery::Shows::error);
        }
    }
}

} // namespace gallery
