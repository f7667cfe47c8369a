/*
 * Gives the podcast tiles their shared actions and small drawn parts. The actions are coroutines
 * that pass the work on to the slide player, the navigator, the reply panel or the like
 * controller, and finish when that work does. As a caller may vanish during a wait, widgets come
 * in as guarded pointers and referenced services are used before the wait or copied. The rest is
 * arithmetic for counts and progress, and widgets handed out without a parent for the caller's
 * layout to adopt.
 */
#include "app/widgets/podcasts/podcast_tile_parts.h"

#include "app/controllers/controller_control_slide_player.h"
#include "app/controllers/controller_podcast_episode_like.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/navigation/screen_pages.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/asset_icon.h"
#include "app/widgets/panels/panel_pod_reply_list.h"
#include "toolkit/page_route.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace podcasttiles {

// The context is a reference and is read only before the wait; programme, episode and info are
// taken by value, so the tile that asked may go while the player is starting.
QCoro::Task<void> play(const toolkit::AppContext &context, ModelPodcastProgram program, ModelPodcastEpisode episode,
                       std::optional<PlayingContentInfo> info)
{
    ControllerControlSlidePlayer *player = context.find<ControllerControlSlidePlayer>();
    if (!player)
        co_return;
    // Without info from the caller, the programme's name becomes the title, the episode's title
    // the subtitle, and the programme's picture the thumbnail.
    if (!info) {
        info.emplace();
        info->title = program.progName;
        info->subTitle = episode.itemTitle;
        info->thumb = program.thumb;
    }
    PodcastPanelData panel;
    panel.program = program;
    panel.episode = episode;
    const PlayingContentInfo shown = *info;
    auto playing = player->setPodcastSrc(episode.streamUrl, shown, panel);
    co_await std::move(playing);
}

QCoro::Task<void> openEpisodeList(QPointer<QWidget> context, const toolkit::AppContext &services, int progID)
{
    if (!context)
        co_return;
    ScreenPages *pages = &services.get<ScreenPages>();
    // The page is built by a callback the route keeps, so it holds a copy of the services and not
    // the caller's reference.
    const toolkit::AppContext copied = services;
    auto *route = new toolkit::PageRoute([pages, copied, progID] { return pages->podcastEpisodeList(copied, progID); });
    auto pushing = RoziziNavigator::push(context, route);
    co_await std::move(pushing);
}

QCoro::Task<void> showReplySheet(QPointer<QWidget> context, const toolkit::AppContext &services, ModelPodcastProgram program,
                                 QString title, std::optional<qint64> itemID)
{
    auto shown = showPodcastReplyListPanel(context, services, program.thumb, title, program.progID, program.progName, itemID);
    co_await std::move(shown);
}

QCoro::Task<void> askLiked(const PodcastEpisodeLikeController &likes, qint64 itemID, QPointer<QObject> owner, std::function<void(bool)> show)
{
    // Nothing of likes is read once the question is sent: the tile may go meanwhile.
    auto asking = likes.isLiked(itemID);
    const bool liked = co_await std::move(asking);
    // The callback may hold a bare pointer to its owner, as the one from TilePodcastItem does, so
    // it must not run once the owner is gone.
    if (owner)
        show(liked);
}

// Only a difference between the two marks moves the count. From 10: liked now but not before gives
// 11, liked before but not now gives 9, and equal marks leave 10, since the server has already
// counted that like.
int likeCount(int cntLike, bool likedBefore, bool liked)
{
    if (liked && !likedBefore)
        return cntLike + 1;
    if (!liked && likedBefore)
        return cntLike - 1;
    return cntLike;
}

// 30 of 120 gives 0.25, and 130 of 120 is held at 1. A zero whole is answered first, so the
// division below has a non-zero divisor.
double ratio(int part, int whole)
{
    if (whole == 0)
        return part == 0 ? 0.0 : 1.0;
    const double value = double(part) / double(whole);
    if (std::isnan(value))
        return 0.0;
    return std::clamp(value, 0.0, 1.0);
}

ProgressBar::ProgressBar(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ProgressBar::setValue(double value)
{
    // Clamping before comparing means that 1.2 on a full bar counts as no change and causes no
    // repaint.
    value = std::clamp(value, 0.0, 1.0);
    if (value == m_value)
        return;
    m_value = value;
    update();
}

void ProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), RoziziTheme::color(ThemeColor::lineLight));
    // Drawn over the full-width ground: at 0.25 a bar 200 wide is filled to 50. The floating-point
    // rectangle keeps fractions of a pixel, so small steps are not rounded away.
    painter.fillRect(QRectF(0, 0, width() * m_value, height()), RoziziTheme::color(ThemeColor::podcastProgress));
}

QWidget *shortDivider()
{
    auto *line = new QWidget;
    line->setFixedSize(1, 12);
    line->setStyleSheet(RoziziTheme::sheet(u"QWidget { background: @dividerDark; }"));
    return line;
}

QWidget *iconLabel(const QString &asset, int width)
{
    return new AssetIcon(asset, AssetIcon::sizeAtWidth(asset, width));
}

} // namespace podcasttiles
