#include "app/widgets/controls/control_radio_player_marquee.h"

#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/control_radio_player_parts_p.h"
#include "platform/frame_clock.h"
#include "platform/platform_services.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QColor kTextColor = RoziziTheme::color(ThemeColor::black38);

} // namespace

RadioSubtitleMarquee::RadioSubtitleMarquee(QWidget *parent)
    : QWidget(parent)
{
    setPixelFont(this, 14, true);
}

int RadioSubtitleMarquee::gapFor(qsizetype length)
{
    return static_cast<int>(std::clamp<qsizetype>(250 - 5 * length, 50, 250));
}

qreal RadioSubtitleMarquee::scrollOffset(qint64 elapsedMs, qreal roundLength)
{
    if (roundLength <= 0 || elapsedMs <= 0)
        return 0;
    return std::fmod(static_cast<qreal>(elapsedMs) * kPixelsPerSecond / 1000.0, roundLength);
}

void RadioSubtitleMarquee::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_pixmap = QPixmap();
    m_round = 0;
    // A new text starts from its beginning.
    m_startMs = platform::clock().nowMsecsSinceEpoch();
    m_offset = 0;
    updateScrolling();
    update();
}

void RadioSubtitleMarquee::setGround(const QColor &ground)
{
    m_ground = ground;
    setAttribute(Qt::WA_OpaquePaintEvent, ground.isValid() && ground.alpha() == 255);
    update();
}

QSize RadioSubtitleMarquee::sizeHint() const
{
    return QSize(200, QFontMetrics(font()).height());
}

QSize RadioSubtitleMarquee::minimumSizeHint() const
{
    return QSize(0, QFontMetrics(font()).height());
}

const QPixmap &RadioSubtitleMarquee::textPixmap()
{
    const qreal ratio = devicePixelRatioF();
    if (m_pixmap.isNull() || m_pixmapRatio != ratio) {
        const QFontMetricsF metrics(font());
        const QSizeF size(std::max<qreal>(1, metrics.horizontalAdvance(m_text)), metrics.height());
        QPixmap pixmap((size * ratio).toSize());
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setFont(font());
        painter.setPen(kTextColor);
        painter.drawText(QRectF(QPointF(0, 0), size), Qt::AlignLeft | Qt::AlignVCenter, m_text);
        painter.end();
        m_pixmap = pixmap;
        m_pixmapRatio = ratio;
    }
    return m_pixmap;
}

qreal RadioSubtitleMarquee::roundLength()
{
    // The text's width in logical pixels does not depend on the screen: measured once per text
    // and font, not on every frame.
    if (m_round <= 0)
        m_round = std::max<qreal>(1, QFontMetricsF(font()).horizontalAdvance(m_text)) + gapFor(m_text.size());
    return m_round;
}

void RadioSubtitleMarquee::paintEvent(QPaintEvent *)
{
    QPainter widgetPainter(this);
    const bool onGround = m_ground.isValid() && m_ground.alpha() == 255;
    if (onGround)
        widgetPainter.fillRect(rect(), m_ground);
    if (m_text.isEmpty())
        return;
    const QPixmap &pixmap = textPixmap();
    const qreal round = roundLength();
    const qreal y = (height() - pixmap.deviceIndependentSize().height()) / 2;
    const bool scrolling = isScrolling();
    const auto drawLine = [&](QPainter &painter) {
        for (qreal x = -m_offset; x < width(); x += round)
            painter.drawPixmap(QPointF(x, y), pixmap);
    };
    // The ends, edge colour at the edges to inner colour 5 % of the width inside.
    const auto fadeEnds = [&](QPainter &painter, const QColor &edge, const QColor &inner) {
        const qreal fade = width() * kFadeFraction;
        QLinearGradient left(0, 0, fade, 0);
        left.setColorAt(0, edge);
        left.setColorAt(1, inner);
        painter.fillRect(QRectF(0, 0, fade, height()), left);
        QLinearGradient right(width() - fade, 0, width(), 0);
        right.setColorAt(0, inner);
        right.setColorAt(1, edge);
        painter.fillRect(QRectF(width() - fade, 0, fade, height()), right);
    };

    if (onGround) {
        // On a plain ground, fading the line out is laying the ground over its ends.
        drawLine(widgetPainter);
        if (!scrolling)
            return;
        // The ground's fades are the same on every frame: drawn once, then only laid down.
        const qreal ratio = devicePixelRatioF();
        const QSize pixels = (QSizeF(size()) * ratio).toSize();
        if (m_ends.size() != pixels || m_ends.devicePixelRatio() != ratio || m_endsGround != m_ground) {
            m_ends = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            m_ends.setDevicePixelRatio(ratio);
            m_ends.fill(m_ground);
            // The ground, kept whole at the edges and faded out towards the middle.
            QPainter ends(&m_ends);
            ends.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            fadeEnds(ends, Qt::black, Qt::transparent);
            ends.end();
            m_endsGround = m_ground;
        }
        const int fade = static_cast<int>(std::ceil(width() * kFadeFraction));
        for (const int x : {0, width() - fade}) {
            const QRect end(x, 0, fade, height());
            widgetPainter.drawImage(end, m_ends, QRectF(QPointF(end.topLeft()) * ratio, QSizeF(end.size()) * ratio));
        }
        return;
    }
    // Over anything else, the line goes into a layer of its own whose ends fade to nothing.
    const qreal ratio = devicePixelRatioF();
    const QSize layerSize = (QSizeF(size()) * ratio).toSize();
    if (m_layer.size() != layerSize)
        m_layer = QImage(layerSize, QImage::Format_ARGB32_Premultiplied);
    m_layer.setDevicePixelRatio(ratio);
    m_layer.fill(Qt::transparent);
    QPainter painter(&m_layer);
    drawLine(painter);
    if (scrolling) {
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        fadeEnds(painter, Qt::transparent, Qt::black);
    }
    painter.end();
    widgetPainter.drawImage(0, 0, m_layer);
}

void RadioSubtitleMarquee::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateScrolling();
}

void RadioSubtitleMarquee::hideEvent(QHideEvent *event)
{
    stop();
    QWidget::hideEvent(event);
}

void RadioSubtitleMarquee::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateScrolling();
}

void RadioSubtitleMarquee::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_pixmap = QPixmap();
        m_round = 0;
        updateScrolling();
    }
}

void RadioSubtitleMarquee::updateScrolling()
{
    // The line scrolls whatever its length, but only while there is one and it is shown.
    if (!isVisible() || m_text.isEmpty()) {
        stop();
        return;
    }
    if (m_frames.isActive())
        return;
    m_startMs = platform::clock().nowMsecsSinceEpoch() - static_cast<qint64>(m_offset * 1000.0 / kPixelsPerSecond);
    // On the shared frame clock: another animation on screen lands in the same frames.
    m_frames = platform::FrameClock::every(kFrameMs, [this] { frame(); });
}

void RadioSubtitleMarquee::stop()
{
    m_frames.cancel();
}

void RadioSubtitleMarquee::frame()
{
    if (m_text.isEmpty())
        return;
    const qreal offset = scrollOffset(platform::clock().nowMsecsSinceEpoch() - m_startMs, roundLength());
    if (std::abs(offset - m_offset) < 0.01)
        return;
    m_offset = offset;
    update();
}
