/*
 * Draws an endless animation whose phase comes from the time since the widget was shown, not from
 * a count of frames. A periodic timer, started on show and cancelled on hide, merely asks for
 * repaints, so late or dropped frames do not slow the motion.
 */
#include "app/widgets/controls/radio_busy_indicator.h"

#include "app/utils/rozizi_theme.h"
#include "platform/platform_services.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

const QColor kBusyTrack = QColor::fromRgba(RoziziTheme::grey300);

} // namespace

RadioBusyIndicator::RadioBusyIndicator(Shape shape, QWidget *parent)
    : QWidget(parent)
    , m_shape(shape)
    , m_color(Qt::black)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RadioBusyIndicator::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void RadioBusyIndicator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each show restarts the motion from its first phase.
    m_startMs = platform::clock().monotonicMsecs();
    m_frames = platform::scheduler().periodic(
        kFrameMs, [this] { update(); }, this);
}

void RadioBusyIndicator::hideEvent(QHideEvent *event)
{
    m_frames.cancel();
    QWidget::hideEvent(event);
}

void RadioBusyIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const qint64 elapsed = platform::clock().monotonicMsecs() - m_startMs;
    if (m_shape == Shape::line) {
        const QRectF line(0, (height() - kLineHeight) / 2.0, width(), kLineHeight);
        painter.fillRect(line, kBusyTrack);
        // A part 40 % of the width sweeps across in 1.5 s.
        constexpr qint64 kSweepMs = 1500;
        const qreal t = static_cast<qreal>(elapsed % kSweepMs) / kSweepMs;
        const qreal partWidth = line.width() * 0.4;
        // The part starts wholly outside the left edge and ends wholly outside the right one, so
        // the wrap is not seen. At width 100 it is 40 wide and runs from -40 to 100, standing at
        // 30 halfway; the intersection cuts what sticks out.
        const qreal left = -partWidth + t * (line.width() + partWidth);
        painter.fillRect(QRectF(left, line.top(), partWidth, line.height()).intersected(line), m_color);
        return;
    }
    constexpr qreal kStroke = 3;
    const qreal side = std::min(width(), height()) - 2 * kStroke;
    const QRectF box(QRectF(rect()).center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    // QPainter counts angles in sixteenths of a degree, counterclockwise, so the minus turns the
    // arc clockwise: 300 ms give 90 degrees, passed as -1440.
    const int startAngle = -static_cast<int>((elapsed % 1200) * 360 / 1200) * 16;
    painter.setPen(QPen(m_color, kStroke, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(box, startAngle, 270 * 16);
}
