// The programme schedule and search, the programme tiles and the podcast panels in the
// gallery, on the stand-in's servers in this process for the demo member.
#include "tests/gallery/gallery_schedule.h"

#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_data.h"
#include "app/routes/program_date_picker.h"
#include "app/routes/route_program_list.h"
#include "app/routes/route_program_search.h"
#include "app/widgets/kit/expandable_row.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/kit/tab_strip.h"
#include "app/widgets/panels/panel_pod_reply_list.h"
#include "app/widgets/panels/panel_podcast_detail.h"
#include "app/widgets/tiles/tile_program.h"
#include "platform/platform_services.h"
#include "tests/gallery/gallery_app_shell.h"
#include "tests/gallery/gallery_main_tabs.h"
#include "tests/gallery/gallery_state.h"
#include "tests/support/test_helpers.h"
#include "toolkit/fire_and_forget.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace gallery {

namespace {

QWidget *whiteSheet()
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Qt::white);
    page->setPalette(palette);
    return page;
}

// The programme's pictures are on the podcast image host (the stand-in's media server).
ModelPodcastProgram podcastProgram(const QString &imageOrigin)
{
    ModelPodcastProgram program;
    program.progID = 12010;
    program.progName = QStringLiteral("주말 음악 여행");
    program.img = imageOrigin + QStringLiteral("/img/pc_12010.jpg");
    program.thumb = program.img;
    return program;
}

ModelPodcastEpisode podcastEpisode(int itemID, const QString &streamUrl)
{
    ModelPodcastEpisode episode;
    episode.itemID = itemID;
    episode.itemTitle = QStringLiteral("%1회 바다로 가는 길").arg(itemID % 100);
    episode.desc = QStringLiteral("여름 바다를 닮은 노래들과 함께 떠나는 음악 여행. 이번 회에는 청취자 여러분이 보내 주신 "
                                  "여행 사연과 함께, 창문을 열고 듣기 좋은 노래를 골랐습니다.");
    episode.cntReply = 12;
    episode.streamUrl = streamUrl;
    return episode;
}

} // namespace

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

    // Tiles on their own: a failed song list, a programme without home or songs, the squares.
    const toolkit::AppContext context = shell.context();
    const QString origin = shell.graph.standin.origin(QStringLiteral("appData")).toString();
    shell.show([context](const toolkit::AppContext &) {
        auto *page = whiteSheet();
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        ModelProgram program;
        program.pid = 2005;
        program.pName = QStringLiteral("런치 박스 라디오");
        program.dispTime = QStringLiteral("12:00 ~ 14:00");
        program.imgThumb = QStringLiteral("ch1_thumb.png");
        program.useHome = 1;
        program.music = 1;
        SongListLoader failing = []() -> QCoro::Task<QList<ModelSong>> {
            throw std::runtime_error("no reply");
            co_return QList<ModelSong>{};
        };
        auto *failed = tileProgramProfile(1, context, failing, platform::clock().nowLocal(), true, program, {});
        failed->setObjectName(QStringLiteral("galleryFailedTile"));
        layout->addWidget(failed);
        ModelProgram plain = program;
        plain.pid = 2990;
        plain.pName = QStringLiteral("특집 방송");
        plain.imgThumb.clear();
        plain.useHome = 0;
        plain.music = 0;
        layout->addWidget(tileProgramProfile(1, context, {}, platform::clock().nowLocal(), false, plain, {}));
        auto *squares = new QHBoxLayout;
        squares->setContentsMargins(16, 16, 16, 0);
        for (const auto &[pid, name] : {std::pair{2005, "런치 박스 라디오"}, std::pair{1003, "정오의 희망곡"}}) {
            ModelSubscribeProg subscription;
            subscription.pid = pid;
            subscription.progName = QString::fromUtf8(name);
            subscription.thumb = pid == 2005 ? QStringLiteral("ch1_thumb.png") : QString();
            squares->addWidget(tileProgramSubscribeSquare(context, subscription));
        }
        squares->addStretch(1);
        layout->addLayout(squares);
        layout->addStretch(1);
        return page;
    });
    if (auto *failed = shell.root->findChild<TileProgram *>(QStringLiteral("galleryFailedTile"))) {
        failed->row()->setExpanded(true);
        shell.settle(600);
    }
    shell.shoot(QStringLiteral("schedule"), QStringLiteral("tiles"), gallery::Shows::error);

    // The podcast detail panel for an episode the demo member has not liked (with the outside
    // host's link), and for one it liked, each once the member's likes have been answered.
    const QString podcastOrigin = shell.graph.standin.origin(QStringLiteral("podcast")).toString();
    const QString imageOrigin = shell.graph.standin.origin(QStringLiteral("media")).toString();
    const QList<ModelPodcast> liked = testing_support::runTask(context.get<MyDataManager>().getMyLikePodcastList());
    for (const auto &[itemID, state] : {std::pair{31006, "podcastDetail"}, std::pair{30024, "podcastDetailLiked"}}) {
        const bool likedOne = QString::fromLatin1(state) == QLatin1String("podcastDetailLiked");
        const QString picture = QStringLiteral("schedule-") + QString::fromLatin1(state);
        const bool memberLikes = std::any_of(liked.cbegin(), liked.cend(), [id = itemID](const ModelPodcast &podcast) {
            return std::any_of(podcast.itemList.cbegin(), podcast.itemList.cend(),
                               [id](const ModelPodcastEpisode &episode) { return episode.itemID == id; });
        });
        if (memberLikes != likedOne) {
            gallery::waitForState(
                shell, picture, QStringLiteral("an episode the demo member's likes fit"), [] { return false; }, 0);
            continue;
        }
        const ModelPodcastEpisode episode =
            podcastEpisode(itemID, podcastOrigin + QStringLiteral("/podcast/12010/%1.mp3%2").arg(itemID).arg(QString::fromLatin1(likedOne ? "" : "?from=podhost")));
        PanelPodcastDetail *detail = nullptr;
        shell.show([&](const toolkit::AppContext &) {
            auto *page = whiteSheet();
            auto *layout = new QVBoxLayout(page);
            layout->setContentsMargins(0, 120, 0, 150);
            layout->addWidget(detail = new PanelPodcastDetail(podcastProgram(imageOrigin), episode, context));
            return page;
        });
        // clang-format off
        if (detail && gallery::waitForState(shell, picture, QStringLiteral("the like as the member's likes say"),
                                            [detail, likedOne] { return detail->isLiked() == likedOne; }))
            // clang-format on
            shell.shoot(QStringLiteral("schedule"), QString::fromLatin1(state));
    }

    // The reply panels: an episode's in the player's place, a programme's in its sheet (of a
    // programme the stand-in has replies to).
    shell.show([&](const toolkit::AppContext &) {
        auto *page = whiteSheet();
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 120, 0, 150);
        layout->addWidget(new PanelPodReplyList(14001, 34003, imageOrigin + QStringLiteral("/img/pc_14001_t.jpg"), QStringLiteral("3회 1분 상식"),
                                                QStringLiteral("1분 상식"), context, true));
        return page;
    });
    shell.shoot(QStringLiteral("schedule"), QStringLiteral("podReplyInPlayer"));
    QWidget *host = shell.show([](const toolkit::AppContext &) { return whiteSheet(); });
    toolkit::fireAndForget(showPodcastReplyListPanel(host, context, imageOrigin + QStringLiteral("/img/pc_14001_t.jpg"), QString(), 14001,
                                                     QStringLiteral("1분 상식")),
                           QStringLiteral("gallery"));
    shell.shoot(QStringLiteral("schedule"), QStringLiteral("podReplySheet"));
    shell.root->maybePop();
    shell.settle(600);
    AuthManager::setUserNo(0);
}

} // namespace gallery
