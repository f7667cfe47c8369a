// The podcast player in the gallery, on the main screen against the stand-in in this process
// for the demo member: an episode of the podcast page's recommendations played, the slide
// player open on its details, docked, and open on its replies; and the song list the player
// bar opens while the radio plays.
#include "tests/gallery/gallery_podcast.h"

#include "app/controllers/controller_control_slide_player.h"
#include "app/controllers/controller_route_onair.h"
#include "app/routes/route_main.h"
#include "app/routes/route_onair_podcast.h"
#include "app/widgets/controls/control_pager.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/panels/panel_pod_reply_list.h"
#include "app/widgets/podcasts/tile_podcast_square.h"
#include "tests/gallery/gallery_app_shell.h"
#include "tests/gallery/gallery_demo_member.h"
#include "tests/gallery/gallery_state.h"
#include "tests/support/fake_media_engine.h"
#include "toolkit/modal_route.h"

#include <QLabel>
#include <QTest>

#include <algorithm>

namespace gallery {

namespace {

// The stand-in's recommended episode that listeners replied to.
const QString kEpisodeWithReplies = QStringLiteral("25회 오늘의 뉴스");

// A tap where the listener sees widget, through the window.
void tap(GalleryAppShell &shell, QWidget *widget)
{
    if (!widget)
        return;
    QTest::mouseClick(shell.manager.windowHandle(), Qt::LeftButton, {}, widget->mapTo(&shell.manager, widget->rect().center()));
    shell.settle();
}

// An episode's listed length ("duration", written HHMMSS) in milliseconds.
qint64 listedLength(int duration)
{
    return ((duration / 10000) * 3600 + (duration / 100 % 100) * 60 + duration % 100) * 1000LL;
}

} // namespace

void renderPodcastGallery(const QString &outDir)
{
    GalleryAppShell shell(outDir);
    const DemoMemberSignedIn member(shell);
    RouteMain *main = showMainScreenWithPodcasts(shell);
    if (!main)
        return;

    // The song list of the programme on air, from the player bar's button.
    const QList<QWidget *> scheduleButtons = main->findChildren<QWidget *>(QStringLiteral("radioPlayerSchedule"));
    const auto shownButton = std::find_if(scheduleButtons.cbegin(), scheduleButtons.cend(), [](QWidget *button) { return button->isVisible(); });
    if (shownButton != scheduleButtons.cend()) {
        tap(shell, *shownButton);
        if (waitForState(shell, QStringLiteral("dialog-music_scheldule"), QStringLiteral("the song list's rows"), [&] {
                auto *route = qobject_cast<toolkit::ModalRoute *>(shell.root->currentRoute());
                const QList<AsyncContent *> bodies = route && route->content() ? route->content()->findChildren<AsyncContent *>() : QList<AsyncContent *>();
                return !bodies.isEmpty() && std::none_of(bodies.cbegin(), bodies.cend(), [](const AsyncContent *body) { return body->state() == LoadState::loading; });
            }))
            shell.shoot(QStringLiteral("dialog"), QStringLiteral("music_scheldule"));
        shell.root->maybePop();
        shell.settle(600);
    } else {
        noteMissingState(QStringLiteral("dialog-music_scheldule"), QStringLiteral("the player bar's song list button"));
    }

    // The podcast page, and a recommended episode tapped: it plays and the slide player opens
    // on its details.
    RouteOnairController &onair = main->routeOnairController();
    onair.setTabIndex(RouteOnairController::kPodcastPage);
    shell.settle(PagerController::kAnimationMs + 600);
    RouteOnairPodcast *page = nullptr;
    TilePodcastSquare *recommended = nullptr;
    if (!waitForState(shell, QStringLiteral("slide_player-docked"), QStringLiteral("a recommended episode"), [&] {
            page = main->findChild<RouteOnairPodcast *>();
            const QList<TilePodcastSquare *> cards = page ? page->recommendCards() : QList<TilePodcastSquare *>();
            const auto withReplies = std::find_if(cards.cbegin(), cards.cend(), [](TilePodcastSquare *card) {
                const auto *title = card->findChild<QLabel *>(QStringLiteral("squareTitle"));
                return card->isVisible() && title && title->text() == kEpisodeWithReplies;
            });
            recommended = withReplies == cards.cend() ? nullptr : *withReplies;
            return recommended != nullptr;
        }))
        return;
    // Scrolled up clear of the player bar docked at the bottom, as the listener does.
    page->scrollArea()->ensureWidgetVisible(recommended, 0, 300);
    shell.settle(400);
    tap(shell, recommended);
    ControllerControlSlidePlayer &slidePlayer = main->controllerControlSlidePlayer();
    if (!waitForState(shell, QStringLiteral("slide_player-docked"), QStringLiteral("the episode playing"),
                      [&] { return slidePlayer.podcastPanelData().has_value() && shell.graph.env.engine.lastPlayer(); }))
        return;
    // The engine reports the episode's length as it is listed, and a position a third in.
    const qint64 length = listedLength(slidePlayer.podcastPanelData()->episode.duration);
    shell.graph.env.engine.lastPlayer()->setDuration(length);
    shell.graph.env.engine.lastPlayer()->setPosition(length / 3);
    shell.settle(1000);

    // The player opens by itself once the episode plays, and slides on the shell's time: each
    // picture lets that time pass until the panel stands where the picture shows it.
    const auto panelAt = [&](double position) {
        return [&shell, &slidePlayer, position] {
            shell.settle(50);
            return slidePlayer.panelPosition() == position && slidePlayer.aniValue() == position;
        };
    };
    if (waitForState(shell, QStringLiteral("podcast_player-details"), QStringLiteral("the player open"), panelAt(1.0)))
        shell.shoot(QStringLiteral("podcast_player"), QStringLiteral("details"));
    slidePlayer.closePanel();
    if (waitForState(shell, QStringLiteral("slide_player-docked"), QStringLiteral("the player docked"), panelAt(0.0)))
        shell.shoot(QStringLiteral("slide_player"), QStringLiteral("docked"));
    slidePlayer.openPanel();
    waitForState(shell, QStringLiteral("podcast_player-replies"), QStringLiteral("the player open again"), panelAt(1.0));

    slidePlayer.showReplyPage();
    if (waitForState(shell, QStringLiteral("podcast_player-replies"), QStringLiteral("the episode's replies"), [&] {
            const QList<PanelPodReplyList *> lists = main->findChildren<PanelPodReplyList *>();
            return std::any_of(lists.cbegin(), lists.cend(), [](PanelPodReplyList *list) {
                const QList<AsyncContent *> bodies = list->findChildren<AsyncContent *>();
                return list->isVisible() && std::none_of(bodies.cbegin(), bodies.cend(), [](const AsyncContent *body) { return body->state() == LoadState::loading; });
            });
        }))
        shell.shoot(QStringLiteral("podcast_player"), QStringLiteral("replies"));
    slidePlayer.closeReplyPage();
    slidePlayer.closePanel();
    shell.settle(1000);
}

} // namespace gallery
