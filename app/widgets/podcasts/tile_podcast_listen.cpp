/*
 * Lays out one row from a listened record and starts its episode again on a click. Picture, title
 * and progress are computed once in the constructor from the record the tile keeps, so the row
 * does not follow later playback. A left release inside the row starts play() as a detached task,
 * which hands the programme and the first episode to the shared podcasttiles::play.
 */
#include "app/widgets/podcasts/tile_podcast_listen.h"

#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/podcasts/podcast_tile_parts.h"
#include "toolkit/bounded_label.h"
#include "toolkit/fire_and_forget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TilePodcastListen::TilePodcastListen(const toolkit::AppContext &context, ModelPodcast podcast, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_podcast(std::move(podcast))
    , m_title(new toolkit::BoundedLabel(QString(), 1))
    , m_progress(new podcasttiles::ProgressBar)
{
    setObjectName(u"TilePodcastListen"_s);
    setCursor(Qt::PointingHandCursor);
    RoziziImageView::Options picture;
    picture.path = m_podcast.progInfo.thumb;
    picture.fit = BoxFit::cover;
    picture.width = 50;
    picture.height = 50;
    picture.shape = BoxShape::circle;
    auto *thumb = new RoziziImageView(picture);
    thumb->setFixedSize(50, 50);
    // value(0) gives a default-constructed episode for an empty list, where first() would require
    // an element.
    const QString title = m_podcast.itemList.value(0).itemTitle;
    m_title->setObjectName(u"listenTitle"_s);
    m_title->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: black; @subtitleBold; }"));
    m_title->setText(title);
    m_title->setToolTip(title);
    // A record lacking either time passes 0 for it, so ratio() can be called with a total of 0.
    m_progress->setValue(podcasttiles::ratio(m_podcast.savedTime.value_or(0), m_podcast.playbackTime.value_or(0)));
    auto *texts = new QVBoxLayout;
    texts->addWidget(m_title);
    texts->addWidget(m_progress);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(16);
    row->addWidget(thumb);
    row->addLayout(texts, 1);
}

QCoro::Task<void> TilePodcastListen::play()
{
    // first() below needs a non-empty list; without an episode the tap does nothing.
    if (m_podcast.itemList.isEmpty())
        co_return;
    auto playing = podcasttiles::play(m_context, m_podcast.progInfo, m_podcast.itemList.first());
    co_await std::move(playing);
}

void TilePodcastListen::mouseReleaseEvent(QMouseEvent *event)
{
    // The release goes to where the press began even if the pointer has left, so the rect test
    // lets the user cancel by dragging off the row.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        toolkit::fireAndForget(play(), u"TilePodcastListen"_s);
    QWidget::mouseReleaseEvent(event);
}
