/*
 * Shows one podcast episode as a row that follows the player. What it displays comes from three
 * sources: the episode it was given, the player's state, and two answers fetched after
 * construction, the listener's like and the stored listening position. followPlayer is the one
 * place that sets the play button and the progress bar, and it runs at the start, on player
 * changes and when the stored position arrives. Taps and fetches are coroutines started with
 * fireAndForget, so they can still be waiting when the tile is destroyed, and what they do after a
 * wait has to allow for that.
 */
#include "app/widgets/podcasts/tile_podcast_item.h"

#include "app/controllers/controller_control_slide_player.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/manager_player_provider.h"
#include "app/managers/manager_podcast.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/podcasts/podcast_tile_parts.h"
#include "toolkit/bounded_label.h"
#include "toolkit/fire_and_forget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <chrono>

using namespace Qt::StringLiterals;

namespace {

const QString kTag = u"TilePodcastItem"_s;
const QString kPlay = u"▶"_s;
const QString kPause = u"❚❚"_s;

} // namespace

// The labels are filled from m_episode and not from the parameter, which has been moved from by
// then. Members are initialised in the order of their declaration, so m_episode has to be declared
// before the widgets that read it.
TilePodcastItem::TilePodcastItem(const toolkit::AppContext &context, ModelPodcastEpisode episode, ModelPodcastProgram program,
                                 QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_episode(std::move(episode))
    , m_program(std::move(program))
    , m_episodeLikes(context)
    , m_play(new QPushButton(kPlay))
    , m_duration(new QLabel(PodcastManager::getDurationString(m_episode.duration)))
    , m_title(new toolkit::BoundedLabel(m_episode.itemTitle, 2))
    , m_progress(new podcasttiles::ProgressBar)
    , m_likes(new QLabel)
    , m_replies(new QPushButton(QString::number(m_episode.cntReply)))
{
    setObjectName(u"TilePodcastItem"_s);
    setFixedHeight(kHeight);
    // A plain QWidget subclass paints a style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#TilePodcastItem { background: white; }"_s);

    m_play->setObjectName(u"podcastItemPlay"_s);
    m_play->setFixedSize(45, 45);
    m_play->setCursor(Qt::PointingHandCursor);
    m_play->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border: 3px solid @podcast; border-radius: 22px; background: white; color: @podcast;"
                                             " @title; }"));
    m_duration->setObjectName(u"podcastItemDuration"_s);
    m_duration->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textMeta; @caption; }"));
    m_duration->setAlignment(Qt::AlignCenter);
    m_title->setObjectName(u"podcastItemTitle"_s);
    m_title->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: black; @bodySemibold; }"));
    m_likes->setObjectName(u"podcastItemLikes"_s);
    m_likes->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textMeta; @caption; }"));
    m_replies->setObjectName(u"podcastItemReplies"_s);
    m_replies->setFlat(true);
    m_replies->setCursor(Qt::PointingHandCursor);
    m_replies->setIcon(assetIcon(u"assets/images/ic_podcast/ic_reply_grey.png"_s));
    m_replies->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border: none; color: @textMeta; @caption; }"));

    auto *left = new QVBoxLayout;
    left->setSpacing(6);
    left->addStretch(1);
    left->addWidget(m_play, 0, Qt::AlignHCenter);
    left->addWidget(m_duration);
    left->addStretch(1);
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    bottom->addStretch(1);
    bottom->addWidget(podcasttiles::iconLabel(u"assets/images/ic_podcast/ic_like_active.png"_s, 14));
    bottom->addWidget(m_likes);
    bottom->addWidget(podcasttiles::shortDivider());
    bottom->addWidget(m_replies);
    auto *right = new QVBoxLayout;
    right->setSpacing(8);
    right->addStretch(1);
    right->addWidget(m_title);
    right->addWidget(m_progress);
    right->addLayout(bottom);
    right->addStretch(1);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(16);
    row->addLayout(left);
    row->addLayout(right, 1);

    // Until readLike has its answer, the listener is taken not to like the episode. With a server
    // count of 10 that includes the listener's like, the row first shows 9 and goes back to 10
    // when the like is confirmed.
    m_likes->setText(QString::number(podcasttiles::likeCount(m_episode.cntLike, m_episode.myLike == 1, false)));
    connect(m_play, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(onPlayTapped(), kTag); });
    connect(m_replies, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(onReplyTapped(), kTag); });
    // Without a player the tile makes no connection, and its button and bar then rest on the
    // stored position alone.
    if (PlayerProvider *provider = player())
        connect(provider, &toolkit::ChangeNotifier::changed, this, &TilePodcastItem::followPlayer);
    // A change in the liked podcasts makes the tile ask again, so a like given elsewhere reaches
    // this count too.
    connect(&m_episodeLikes.likedPodcasts(), &toolkit::ChangeNotifier::changed, this, [this] { toolkit::fireAndForget(readLike(), kTag); });
    // Sets the first state by hand, as the player may already be on this episode and signal
    // nothing new for a while.
    followPlayer();
    toolkit::fireAndForget(readLike(), kTag);
    toolkit::fireAndForget(readListened(), kTag);
}

// The slide player's own provider comes first, and the one registered in the context is used only
// when there is no slide player. The result can be null, which the callers test.
PlayerProvider *TilePodcastItem::player() const
{
    if (auto *slide = m_context.find<ControllerControlSlidePlayer>())
        return &slide->playerProvider();
    return m_context.find<PlayerProvider>();
}

// The episode is recognised by its stream address. An empty address is ruled out first, so an
// episode without a stream does not count as the current one.
bool TilePodcastItem::isCurrentSource() const
{
    const PlayerProvider *provider = player();
    return provider && !m_episode.streamUrl.isEmpty() && provider->isPlayingUrl(m_episode.streamUrl);
}

// Chooses the bar's source in order: the live position when the player is on this episode, else
// the stored position, else zero. The pause sign needs both the right source and actual playing,
// so a paused episode shows the play sign but keeps its live position.
void TilePodcastItem::followPlayer()
{
    const PlayerProvider *provider = player();
    const bool current = isCurrentSource();
    // A true current already implies a provider, so it may be used here and in the branch below
    // without another test.
    m_showsPause = current && provider->isPlaying();
    m_play->setText(m_showsPause ? kPause : kPlay);
    if (current) {
        using std::chrono::duration_cast;
        using std::chrono::seconds;
        // The cast cuts to whole seconds, so 90.9 seconds count as 90.
        const auto position = int(duration_cast<seconds>(provider->position()).count());
        const auto length = int(duration_cast<seconds>(provider->duration()).count());
        // A length of zero is handled here because ratio would answer 1 for 5 of 0, which would
        // draw a full bar while the length is still unknown. With 30 of 120 seconds the bar stands
        // at 0.25.
        m_progress->setValue(length > 0 ? podcasttiles::ratio(position, length) : 0.0);
    } else if (m_listened) {
        // Missing times count as 0. If both are missing the bar is empty; a saved time of 40
        // without a playback time gives a full one.
        m_progress->setValue(podcasttiles::ratio(m_listened->savedTime.value_or(0), m_listened->playbackTime.value_or(0)));
    } else {
        m_progress->setValue(0);
    }
}

// On the player's current episode the button toggles between pause and play and leaves the source
// alone, so the position is kept; otherwise the episode is handed to the slide player. No member
// is read after a wait, so the tile may go meanwhile.
QCoro::Task<void> TilePodcastItem::onPlayTapped()
{
    PlayerProvider *provider = player();
    if (provider && isCurrentSource()) {
        if (provider->isPlaying()) {
            auto pausing = provider->pause();
            co_await std::move(pausing);
        } else {
            auto playing = provider->play();
            co_await std::move(playing);
        }
        co_return;
    }
    auto playing = podcasttiles::play(m_context, m_program, m_episode);
    co_await std::move(playing);
}

// Prefers the reply page of the slide player's panel when that panel already holds this episode,
// matched by itemID, so the same replies are not opened a second time in a sheet. Other episodes
// get the sheet.
QCoro::Task<void> TilePodcastItem::onReplyTapped()
{
    ControllerControlSlidePlayer *slide = m_context.find<ControllerControlSlidePlayer>();
    if (slide && slide->podcastPanelData() && slide->podcastPanelData()->episode.itemID == m_episode.itemID) {
        // The panel is opened first if it is not open yet, and then turned to its replies.
        if (!slide->isPanelAttachedAndOpen())
            slide->openPanel();
        slide->showReplyPage();
        co_return;
    }
    // A tile that is not visible opens no sheet.
    if (!isVisible())
        co_return;
    auto shown = podcasttiles::showReplySheet(this, m_context, m_program, m_episode.itemTitle, m_episode.itemID);
    co_await std::move(shown);
}

// The tile passes itself as the owner, so askLiked drops the answer if the tile has gone, and the
// callback's use of this is covered. The new count is worked out from the server's figures again,
// not from the number on the label, so repeated answers do not add up.
QCoro::Task<void> TilePodcastItem::readLike()
{
    auto asking = podcasttiles::askLiked(m_episodeLikes, m_episode.itemID, this, [this](bool liked) {
        m_liked = liked;
        m_likes->setText(QString::number(podcasttiles::likeCount(m_episode.cntLike, m_episode.myLike == 1, m_liked)));
    });
    co_await std::move(asking);
}

QCoro::Task<void> TilePodcastItem::readListened()
{
    // The lookup may outlast the tile, so the members below are touched only if this guarded
    // pointer still holds.
    QPointer<TilePodcastItem> self(this);
    auto asking = m_context.get<MyDataManager>().checkListenPodcast(m_episode.itemID);
    const std::optional<ModelPodcast> listened = co_await std::move(asking);
    if (!self)
        co_return;
    m_listened = listened;
    // Storing the position alone changes nothing on screen. If the player has moved to this
    // episode in the meantime, followPlayer still prefers the live position.
    followPlayer();
}
