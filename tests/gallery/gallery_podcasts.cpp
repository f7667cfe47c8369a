// The podcast lists and tiles in the gallery, each as the window shows it over the stand-in.
#include "tests/gallery/gallery_podcasts.h"

#include "app/controllers/controller_control_slide_player.h"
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
#include "app/widgets/panels/panel_pod_reply_list.h"
#include "app/widgets/panels/panel_podcast_detail.h"
#include "app/widgets/podcasts/tile_podcast_item.h"
#include "tests/gallery/gallery_app_shell.h"
#include "tests/gallery/gallery_demo_member.h"
#include "tests/gallery/gallery_main_tabs.h"
#include "tests/gallery/gallery_state.h"
#include "tests/support/test_helpers.h"
#include "toolkit/modal_route.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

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

// A tap where the listener sees widget, through the window.
void tapInWindow(GalleryAppShell &shell, QWidget *widget)
{
    if (!widget)
        return;
    QTest::mouseClick(shell.manager.windowHandle(), Qt::LeftButton, {}, widget->mapTo(&shell.manager, widget->rect().center()));
    shell.settle();
}

// Whether the main screen's slide player stands open, once the shell's time let it come in.
bool playerOpen(GalleryAppShell &shell, RouteMain *main)
{
    shell.settle(50);
    const ControllerControlSlidePlayer &player = main->controllerControlSlidePlayer();
    return player.panelPosition() == 1.0 && player.aniValue() == 1.0;
}

// A programme's episodes opened over the podcast page, and the row of one episode tapped to
// play: the slide player opens on its details. Answers the main screen once it stands open.
RouteMain *playFromEpisodes(GalleryAppShell &shell, int progID, int itemID, const QString &picture)
{
    const QPointer<RoutePodcastEpisodeList> list = showEpisodes(shell, progID);
    // The main screen that holds the list.
    RouteMain *main = nullptr;
    for (QWidget *holder = list; holder && !main; holder = holder->parentWidget())
        main = qobject_cast<RouteMain *>(holder);
    const QList<TilePodcastItem *> rows = list ? list->rows() : QList<TilePodcastItem *>();
    const auto row = std::find_if(rows.cbegin(), rows.cend(), [itemID](const TilePodcastItem *tile) { return tile->episode().itemID == itemID; });
    if (!main || row == rows.cend()) {
        noteMissingState(picture, QStringLiteral("the episode's row"));
        return nullptr;
    }
    list->scrollArea()->ensureWidgetVisible(*row, 0, 200);
    shell.settle(400);
    tapInWindow(shell, (*row)->playButton());
    if (!waitForState(shell, picture, QStringLiteral("the player open on the episode"), [&] {
            const std::optional<PodcastPanelData> &playing = main->controllerControlSlidePlayer().podcastPanelData();
            return playing && playing->episode.itemID == itemID && playerOpen(shell, main);
        }))
        return nullptr;
    return main;
}

// The shown details panel of the slide player.
PanelPodcastDetail *shownDetails(RouteMain *main)
{
    const QList<PanelPodcastDetail *> panels = main->findChildren<PanelPodcastDetail *>();
    const auto shown = std::find_if(panels.cbegin(), panels.cend(), [](const PanelPodcastDetail *panel) { return panel->isVisible(); });
    return shown == panels.cend() ? nullptr : *shown;
}

// Whether a reply list is shown with its replies loaded.
bool repliesShown(const QWidget *holder)
{
    const QList<PanelPodReplyList *> lists = holder ? holder->findChildren<PanelPodReplyList *>() : QList<PanelPodReplyList *>();
    return std::any_of(lists.cbegin(), lists.cend(), [](const PanelPodReplyList *list) {
        const QList<AsyncContent *> bodies = list->findChildren<AsyncContent *>();
        return list->isVisible() && std::none_of(bodies.cbegin(), bodies.cend(), [](const AsyncContent *body) { return body->state() == LoadState::loading; });
    });
}

// Episodes played from their programme's list, as the demo member: the slide player open on
// the details of one from the outside podcast host (its link, not liked), of one the member
// liked, and on an episode's replies; and a programme's replies in their sheet over its list.
void renderEpisodePlayer(const QString &outDir)
{
    const QString screen = QStringLiteral("podcasts");
    GalleryAppShell shell(outDir);
    const DemoMemberSignedIn member(shell);
    const QList<ModelPodcast> liked = testing_support::runTask(shell.graph.root.myDataManager().likedPodcasts().loadOnce()).value_or(QList<ModelPodcast>());
    const auto memberLikes = [&liked](int itemID) {
        return std::any_of(liked.cbegin(), liked.cend(), [itemID](const ModelPodcast &podcast) {
            return std::any_of(podcast.itemList.cbegin(), podcast.itemList.cend(),
                               [itemID](const ModelPodcastEpisode &episode) { return episode.itemID == itemID; });
        });
    };
    struct Played
    {
        int progID;
        int itemID;
        bool liked;
        const char *state;
    };
    for (const Played &played : {Played{12010, 31006, false, "episodes-playing"}, Played{kPagedProgramme, 30024, true, "episodes-playing_liked"}}) {
        const QString picture = screen + QLatin1Char('-') + QLatin1String(played.state);
        if (memberLikes(played.itemID) != played.liked) {
            noteMissingState(picture, QStringLiteral("an episode the demo member's likes fit"));
            continue;
        }
        const QPointer<RouteMain> main = playFromEpisodes(shell, played.progID, played.itemID, picture);
        if (main && waitForState(shell, picture, QStringLiteral("the like as the member's likes say"), [&] {
                const PanelPodcastDetail *details = main ? shownDetails(main) : nullptr;
                return details && details->isLiked() == played.liked;
            }))
            shell.shoot(screen, QLatin1String(played.state));
    }

    // The replies of an episode of the programme with short episodes, from the details' reply
    // count.
    const QString inPlayer = screen + QStringLiteral("-episodes-player_replies");
    if (const QPointer<RouteMain> main = playFromEpisodes(shell, 14001, 34003, inPlayer)) {
        PanelPodcastDetail *details = shownDetails(main);
        tapInWindow(shell, details ? details->replyButton() : nullptr);
        if (waitForState(shell, inPlayer, QStringLiteral("the episode's replies in the player"), [&] { return main && repliesShown(main); }))
            shell.shoot(screen, QStringLiteral("episodes-player_replies"));
    }

    // The programme's replies from its list's "댓글", in their sheet over the list.
    const QString sheet = screen + QStringLiteral("-episodes-replies_sheet");
    if (const QPointer<RoutePodcastEpisodeList> list = showEpisodes(shell, 14001)) {
        tapInWindow(shell, list->replyButton());
        if (waitForState(shell, sheet, QStringLiteral("the programme's replies in their sheet"), [&] {
                auto *route = qobject_cast<toolkit::ModalRoute *>(shell.root->currentRoute());
                return route && repliesShown(route->content());
            })) {
            shell.settle(600);
            shell.shoot(screen, QStringLiteral("episodes-replies_sheet"));
        }
        shell.root->maybePop();
        shell.settle(600);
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
        // A first page that failed.
        if (auto *list = showEpisodes(shell, kPagedProgramme)) {
            list->body()->setState(LoadState::error);
            shell.settle(100);
            shell.shoot(screen, QStringLiteral("episodes-error"), gallery::Shows::error);
        }
    }
    renderEpisodePlayer(outDir);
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
        QList<ModelPodcast> heardOnes = testing_support::runTask(shell.graph.root.myDataManager().likedPodcasts().loadOnce()).value_or(QList<ModelPodcast>());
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
                // The page's own rows of what the member heard, each with how far.
                if (RouteOnairPodcast *page = podcastPage()) {
                    // Its top just under the channel tabs that float over the page.
                    const QWidget *window = page->window();
                    const auto *tabs = main->findChild<QWidget *>(QStringLiteral("onairTab0"));
                    const QWidget *top = tabs ? tabs : page->scrollArea()->viewport();
                    const int under = top->mapTo(window, QPoint(0, tabs ? tabs->height() : 0)).y();
                    QScrollBar *bar = page->scrollArea()->verticalScrollBar();
                    bar->setValue(bar->value() + page->listenSection()->mapTo(window, QPoint(0, 0)).y() - under);
                    shell.settle(400);
                    shell.shoot(screen, QStringLiteral("page-listened"));
                }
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
