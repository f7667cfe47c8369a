/*
 * Repaints whenever the engine player reports a new frame, and paints that player's current frame
 * scaled and centred in the widget. The last frame size is kept between the two, because the size
 * hint and the decision to paint at all rest on it. A separate static list backs the ids handed
 * out for engine players.
 */
#include "app/desktop/desktop_video_player.h"

#include "platform/media_engine/media_engine.h"

#include <QPainter>
#include <QRandomGenerator>

namespace {

QList<int> &handedOutIds()
{
    static QList<int> ids{0, 1};
    return ids;
}

} // namespace

DesktopVideoPlayer::DesktopVideoPlayer(platform::IMediaPlayer *player, QWidget *parent)
    : QWidget(parent)
    , m_player(player)
{
    if (m_player) {
        connect(m_player, &platform::IMediaPlayer::videoFrameChanged, this, [this] {
            const QSize size = m_player ? m_player->videoFrame().size() : QSize();
            // Only a new frame size makes the layout ask for the size hint again; frames of the
            // same size just repaint.
            if (size != m_videoSize) {
                m_videoSize = size;
                updateGeometry();
            }
            update();
        });
    }
}

int DesktopVideoPlayer::idGenerator()
{
    QList<int> &ids = handedOutIds();
    int id;
    // Draws from 0 to 99998 until the number is not in the list, which starts with the reserved 0
    // and 1.
    do {
        id = static_cast<int>(QRandomGenerator::global()->bounded(99999));
    } while (ids.contains(id));
    ids.append(id);
    return id;
}

bool DesktopVideoPlayer::hasVideo() const
{
    return m_videoSize.width() >= 1 && m_videoSize.height() >= 1;
}

QSize DesktopVideoPlayer::sizeHint() const
{
    return hasVideo() ? m_videoSize : QSize(0, 0);
}

void DesktopVideoPlayer::paintEvent(QPaintEvent *)
{
    if (!hasVideo() || !m_player)
        return;
    const QImage frame = m_player->videoFrame();
    if (frame.isNull())
        return;
    // A 1920 x 1080 frame in a 400 x 400 widget becomes 400 x 225, drawn from y (400 - 225) / 2 =
    // 87.
    const QSize fitted = frame.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, frame);
}
