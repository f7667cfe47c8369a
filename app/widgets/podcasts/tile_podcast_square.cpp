/*
 * Shows a programme or one of its episodes as a square picture with a centred title, and reacts to
 * a click on either. A left release inside the tile starts onTapped() as a detached task. That
 * runs the callback given at construction, or opens the programme's episode list when there is
 * none.
 */
#include "app/widgets/podcasts/tile_podcast_square.h"

#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/podcasts/podcast_tile_parts.h"
#include "toolkit/bounded_label.h"
#include "toolkit/fire_and_forget.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The title falls back to m_program.progName and not to program, which has already been moved
// from; this relies on m_program being declared before m_title. The episode only supplies the
// title and is not kept.
TilePodcastSquare::TilePodcastSquare(const toolkit::AppContext &context, ModelPodcastProgram program,
                                     std::optional<ModelPodcastEpisode> episode, OnTap onTap, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_program(std::move(program))
    , m_onTap(std::move(onTap))
    , m_title(new toolkit::BoundedLabel(episode ? episode->itemTitle : m_program.progName, 2))
{
    setObjectName(u"TilePodcastSquare"_s);
    setCursor(Qt::PointingHandCursor);
    setFixedWidth(kSize);
    RoziziImageView::Options picture;
    picture.path = m_program.thumb;
    picture.fit = BoxFit::cover;
    picture.width = kSize;
    picture.height = kSize;
    auto *thumb = new RoziziImageView(picture);
    thumb->setObjectName(u"podcastSquareThumb"_s);
    thumb->setFixedSize(kSize, kSize);
    m_title->setObjectName(u"squareTitle"_s);
    m_title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_title->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: black; @bodySemibold; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(thumb);
    column->addWidget(m_title);
    // Takes up spare height, so picture and title stay at the top when the tile is stretched.
    column->addStretch(1);
}

QCoro::Task<void> TilePodcastSquare::onTapped()
{
    if (m_onTap) {
        // The copy lives in this coroutine's frame. If the callback is a coroutine lambda, its
        // captures belong to the function object, which must outlast the wait even when the tile
        // and m_onTap are destroyed meanwhile.
        const OnTap tap = m_onTap;
        auto tapped = tap();
        co_await std::move(tapped);
        co_return;
    }
    auto opening = podcasttiles::openEpisodeList(this, m_context, m_program.progID);
    co_await std::move(opening);
}

void TilePodcastSquare::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        toolkit::fireAndForget(onTapped(), u"TilePodcastSquare"_s);
    QWidget::mouseReleaseEvent(event);
}
