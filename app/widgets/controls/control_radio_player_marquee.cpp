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
    setPixelFont(this, ThemeText::body, true);
}

int RadioSubtitleMarquee::gapFor(qsizetype length)
{
    return static_cast<int>(std::clamp<qsizetype>(250 - 5 * length, 50, 250));
}

int RadioSubtitleMarquee::scrollPixels(qint64 elapsedMs, int roundPixels, qreal ratio)
{
    if (roundPixels <= 0 || elapsedMs <= 0)
        return 0;
    const auto moved = static_cast<qint64>(std::floor(static_cast<qreal>(elapsedMs) * kPixelsPerSecond * ratio / 1000.0));
    return static_cast<int>(moved % roundPixels);
}

void RadioSubtitleMarquee::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_round = 0;
    forgetStrip();
    // A new text starts from its beginning.
    m_startMs = platform::clock().monotonicMsecs();
    m_offsetPixels = 0;
    updateScrolling();
    update();
}

void RadioSubtitleMarquee::setGround(const QColor &ground)
{
    m_ground = ground;
    setAttribute(Qt::WA_OpaquePaintEvent, onOpaqueGround());
    forgetStrip();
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

qreal RadioSubtitleMarquee::roundLength()
{
    // The text's width in logical pixels does not depend on the screen: measured once per text
    // and font, not on every frame.
    if (m_round <= 0)
        m_round = std::max<qreal>(1, QFontMetricsF(font()).horizontalAdvance(m_text)) + gapFor(m_text.size());
    return m_round;
}

int RadioSubtitleMarquee::roundPixels(qreal ratio)
{
    return std::max(1, qRound(roundLength() * ratio));
}

void RadioSubtitleMarquee::forgetStrip()
{
    m_strip = QImage();
}

const QImage &RadioSubtitleMarquee::strip()
{
    const qreal ratio = devicePixelRatioF();
    const int round = roundPixels(ratio);
    const QSize view(static_cast<int>(std::ceil(width() * ratio)), static_cast<int>(std::ceil(height() * ratio)));
    const int length = (view.width() / round + 2) * round;
    if (!m_strip.isNull() && m_strip.devicePixelRatio() == ratio && m_strip.size() == QSize(length, view.height()))
        return m_strip;
    const bool opaque = onOpaqueGround();
    m_strip = QImage(length, std::max(1, view.height()), opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    m_strip.setDevicePixelRatio(ratio);
    m_strip.fill(opaque ? m_ground : QColor(Qt::transparent));
    if (m_text.isEmpty())
        return m_strip;
    // The text is laid out once and copied to the start of every round, at whole device
    // pixels: every repetition and every gap is the same to the pixel.
    const QFontMetricsF metrics(font());
    const QSizeF textSize(std::max<qreal>(1, metrics.horizontalAdvance(m_text)), metrics.height());
    QImage text((textSize * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    text.setDevicePixelRatio(ratio);
    text.fill(Qt::transparent);
    QPainter painter(&text);
    painter.setFont(font());
    painter.setPen(kTextColor);
    painter.drawText(QRectF(QPointF(0, 0), textSize), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    painter.end();
    QPainter line(&m_strip);
    const qreal y = (height() - textSize.height()) / 2;
    for (int x = 0; x < length; x += round)
        line.drawImage(QPointF(x / ratio, y), text);
    return m_strip;
}

void RadioSubtitleMarquee::paintEvent(QPaintEvent *)
{
    QPainter widgetPainter(this);
    const bool onGround = onOpaqueGround();
    if (m_text.isEmpty()) {
        if (onGround)
            widgetPainter.fillRect(rect(), m_ground);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    const QImage &line = strip();
    const int round = roundPixels(ratio);
    if (m_offsetRatio != ratio) {
        // Counted at another ratio (the window moved to another screen): the same place at
        // this one, and the frames count at this one from now on.
        m_offsetPixels = qRound(m_offsetPixels * ratio / m_offsetRatio);
        m_offsetRatio = ratio;
    }
    const int offset = m_offsetPixels % round;
    const QRectF inView(offset, 0, std::ceil(width() * ratio), line.height());
    const bool scrolling = isScrolling();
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
        // An opaque copy, pixel for pixel; on a plain ground, fading the line out is laying
        // the ground over its ends.
        widgetPainter.drawImage(QPointF(0, 0), line, inView);
        if (!scrolling)
            return;
        // The ground's fades are the same on every frame: drawn once, then only laid down.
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
    const QSize layerSize = (QSizeF(size()) * ratio).toSize();
    if (m_layer.size() != layerSize)
        m_layer = QImage(layerSize, QImage::Format_ARGB32_Premultiplied);
    m_layer.setDevicePixelRatio(ratio);
    QPainter painter(&m_layer);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(0, 0), line, inView);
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
        m_round = 0;
        forgetStrip();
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
    m_startMs = platform::clock().monotonicMsecs()
                - static_cast<qint64>(std::ceil(m_offsetPixels / m_offsetRatio * 1000.0 / kPixelsPerSecond));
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
    // At the ratio of the last paint: asking the window for it on every frame costs more than
    // the frame's own arithmetic, and a new ratio repaints the line anyway, which then counts
    // in it.
    const int offset = scrollPixels(platform::clock().monotonicMsecs() - m_startMs, roundPixels(m_offsetRatio), m_offsetRatio);
    if (offset == m_offsetPixels)
        return;
    m_offsetPixels = offset;
    update();
}
