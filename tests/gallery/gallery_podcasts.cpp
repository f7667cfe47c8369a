// The podcast lists and tiles in the gallery, each as the window shows it over the stand-in.
#include "tests/gallery/gallery_podcasts.h"

#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/manager_podcast.h"
#include "app/managers/manager_program_info_data.h"
#include "app/routes/route_my_lists.h"
#include "app/routes/route_onair_podcast.h"
#include "app/routes/route_podcast_episode_list.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/podcasts/tile_podcast_item.h"
#include "app/widgets/podcasts/tile_podcast_listen.h"
#include "app/widgets/podcasts/tile_podcast_program.h"
#include "app/widgets/podcasts/tile_podcast_recommend.h"
#include "app/widgets/podcasts/tile_podcast_square.h"
#include "tests/gallery/gallery_app_shell.h"
#include "tests/gallery/gallery_state.h"
#include "tests/support/test_helpers.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace gallery {

namespace {

// The stand-in's programme with three pages of episodes.
constexpr int kPagedProgramme = 11003;

RoutePodcastEpisodeList *showEpisodes(GalleryAppShell &shell, int progID)
{
    shell.graph.root.podcastManager().dispose();
    QWidget *page = shell.show([progID](const toolkit::AppContext &context) { return new RoutePodcastEpisodeList(context, progID); });
    auto *list = qobject_cast<RoutePodcastEpisodeList *>(page);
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
        if (auto *list = showEpisodes(shell, kPagedProgramme)) {
            shell.shoot(screen, QStringLiteral("episodes"));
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
        // the demo member: its top, its categories (the Christian one without programmes), and
        // a category that could not be had.
        GalleryAppShell shell(outDir);
        shell.graph.env.prefs.setBool(QStringLiteral("signOut"), false);
        const GallerySignInState signInState;
        AuthManager::setUserNo(10001);
        ProgramInfoDataManager &programs = shell.graph.root.programInfoDataManager();
        testing_support::runTask(programs.updatePodcastBanner());
        testing_support::runTask(programs.updatePodcastRecommend());
        auto *page = qobject_cast<RouteOnairPodcast *>(shell.show([](const toolkit::AppContext &context) { return new RouteOnairPodcast(context); }));
        if (page) {
            gallery::waitFor([&] {
                return std::all_of(std::begin(RouteOnairPodcast::kCategories), std::end(RouteOnairPodcast::kCategories),
                                   [page](int category) { return page->categoryBody(category)->state() != LoadState::loading; });
            });
            shell.shoot(screen, QStringLiteral("page"));
            const QString last = QStringLiteral("seeAllCategory3");
            page->scrollArea()->ensureWidgetVisible(page->seeAllButton(last), 0, 400);
            shell.settle(400);
            shell.shoot(screen, QStringLiteral("page-categories"));
            page->categoryBody(2)->setState(LoadState::error);
            shell.settle(100);
            shell.shoot(screen, QStringLiteral("page-category-error"), gallery::Shows::error);
        }
        if (page) {
            // The full lists behind the page's "모두보기": the recommendations, one category's
            // programmes, and the podcasts heard last.
            if (openListPage(shell, page->seeAllButton(QStringLiteral("seeAllRecommend")), QStringLiteral("podcasts-recommendList")))
                shell.shoot(screen, QStringLiteral("recommendList"));
            shell.root->maybePop();
            shell.settle(800);
            if (openListPage(shell, page->seeAllButton(QStringLiteral("seeAllCategory1")), QStringLiteral("podcasts-programList")))
                shell.shoot(screen, QStringLiteral("programList"));
            shell.root->maybePop();
            shell.settle(800);
        }
        // Heard: the member's liked episodes and the recommendations that have their pictures.
        QList<ModelPodcast> heardOnes = testing_support::runTask(shell.graph.root.myDataManager().getMyLikePodcastList());
        for (const ModelPodcast &recommended : programs.podcastRecommends().value_or(QList<ModelPodcast>()))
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
        auto *heard = qobject_cast<RouteOnairPodcast *>(shell.show([](const toolkit::AppContext &context) { return new RouteOnairPodcast(context); }));
        // clang-format off
        if (heard && waitForState(shell, QStringLiteral("podcasts-listened"), QStringLiteral("the listened section"),
                                  [heard] { return heard->listenSection()->isVisible(); })) {
            // clang-format on
            if (openListPage(shell, heard->seeAllButton(QStringLiteral("seeAllListen")), QStringLiteral("podcasts-listened")))
                shell.shoot(screen, QStringLiteral("listened"));
            shell.root->maybePop();
            shell.settle(800);
        }

        // The attendance record, and the same when it could not be had.
        auto *attend = qobject_cast<RouteMyAttend *>(shell.show([](const toolkit::AppContext &context) { return new RouteMyAttend(context); }));
        if (attend) {
            gallery::waitFor([&] { return attend->body()->state() != LoadState::loading; });
            shell.shoot(screen, QStringLiteral("my-attend"));
            attend->body()->setState(LoadState::error);
            shell.settle(100);
            shell.shoot(screen, QStringLiteral("my-attend-error"), gallery::Shows::error);
        }
    }
}

} // namespace gallery
