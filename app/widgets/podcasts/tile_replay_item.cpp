/*
 * Shows an episode row with title, duration, like count and a replay button, and keeps the count
 * in step with the listener's own like. The loaded count and the like at load time stay fixed as
 * the base. Whenever the liked list changes, readLike() asks for the current like and derives the
 * number again from that base. The replay button plays the episode through the shared
 * podcasttiles::play.
 */
#include "app/widgets/podcasts/tile_replay_item.h"

#include "app/utils/int_extension.h"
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

using namespace Qt::StringLiterals;

namespace {

const QString kTag = u"TileReplayItem"_s;

} // namespace

// m_initialLike and m_duration read m_episode after the move, not the parameter; the header's
// declaration order makes sure it is filled by then. m_initialLike records whether the listener's
// like was set when the list was loaded.
TileReplayItem::TileReplayItem(const toolkit::AppContext &context, ModelPodcastEpisode episode, ModelPodcastProgram program,
                               QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_episode(std::move(episode))
    , m_program(std::move(program))
    , m_episodeLikes(context)
    , m_initialLike(m_episode.myLike == 1)
    , m_duration(new QLabel(IntExtension::roziziFormattedTime(m_episode.duration)))
    , m_likes(new QLabel)
    , m_replay(new QPushButton(assetIcon(u"assets/images/podcast_listen.png"_s), u"다시듣기"_s))
{
    setObjectName(u"TileReplayItem"_s);
    auto *title = new toolkit::BoundedLabel(m_episode.itemTitle, 1);
    title->setObjectName(u"replayTitle"_s);
    title->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: black; @headingSemibold; }"));
    title->setToolTip(m_episode.itemTitle);
    m_duration->setObjectName(u"replayDuration"_s);
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    // Without a subtitle the divider is left out too, so the line starts with the duration.
    if (!m_episode.subTitle.isEmpty()) {
        auto *sub = new QLabel;
        // Plain text keeps markup characters in a subtitle from being read as rich text.
        sub->setTextFormat(Qt::PlainText);
        // A QLabel does not shorten its text by itself, so it is cut here to at most 260 pixels in
        // the label's font.
        sub->setText(sub->fontMetrics().elidedText(m_episode.subTitle, Qt::ElideRight, 260));
        line->addWidget(sub);
        line->addWidget(podcasttiles::shortDivider());
    }
    line->addWidget(m_duration);
    line->addStretch(1);
    m_likes->setObjectName(u"replayLikes"_s);
    m_replay->setObjectName(u"replayPlay"_s);
    m_replay->setFlat(true);
    m_replay->setIconSize(QSize(13, 13));
    m_replay->setCursor(Qt::PointingHandCursor);
    // One sheet with both selectors serves the two labels and the button, so their greys and sizes
    // cannot drift apart.
    for (QWidget *grey : std::initializer_list<QWidget *>{m_duration, m_likes, m_replay})
        grey->setStyleSheet(RoziziTheme::sheet(u"QLabel, QPushButton { color: @textSecondary; @small; border: none; }"));
    auto *likeHalf = new QHBoxLayout;
    likeHalf->addStretch(1);
    likeHalf->addWidget(podcasttiles::iconLabel(u"assets/images/ic_podcast/ic_like_active.png"_s, 20));
    likeHalf->addWidget(new QLabel(u"좋아요 수"_s));
    likeHalf->addWidget(m_likes);
    likeHalf->addStretch(1);
    auto *halves = new QHBoxLayout;
    // Equal stretch factors share the spare width evenly between the like count and the button.
    halves->addLayout(likeHalf, 1);
    halves->addWidget(podcasttiles::shortDivider());
    halves->addWidget(m_replay, 1);
    // Installing this layout on the row is what gives the parentless widgets above their parent
    // and owner, once their layouts are added to it.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->addWidget(title);
    column->addLayout(line);
    column->addLayout(halves);

    // A first number for the time until the read below answers; false stands for the current like,
    // which is not known yet.
    m_likes->setText(QString::number(podcasttiles::likeCount(m_episode.cntLike, m_initialLike, false)));
    connect(m_replay, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(onClickReplayBtn(), kTag); });
    // The row is the context object, so the connection ends when the row is destroyed.
    connect(&m_episodeLikes.likedPodcasts(), &toolkit::ChangeNotifier::changed, this, [this] { toolkit::fireAndForget(readLike(), kTag); });
    toolkit::fireAndForget(readLike(), kTag);
}

QCoro::Task<void> TileReplayItem::onClickReplayBtn()
{
    auto playing = podcasttiles::play(m_context, m_program, m_episode);
    co_await std::move(playing);
}

// Recomputes the count from three inputs: the loaded count, the like at load time and the like
// now. Starting from the loaded values and not from the label's text means that liking and
// unliking repeatedly cannot add up to a drifting number.
QCoro::Task<void> TileReplayItem::readLike()
{
    auto asking = podcasttiles::askLiked(m_episodeLikes, m_episode.itemID, this, [this](bool liked) {
        m_likes->setText(QString::number(podcasttiles::likeCount(m_episode.cntLike, m_initialLike, liked)));
    });
    co_await std::move(asking);
}
