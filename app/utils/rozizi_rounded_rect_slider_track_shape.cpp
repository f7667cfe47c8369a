/*
 * Draws a slider's bar as two coloured segments that meet at the thumb's centre. paint asks
 * segments for rectangles and colours, which rest on getPreferredRect and lerp, and fills the
 * outline roundedPath makes of them. Nothing is kept between calls: position, theme and animation
 * value arrive as arguments. The list's order is the painting order, start segment first.
 */
#include "app/utils/rozizi_rounded_rect_slider_track_shape.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Goes clockwise from the top left. Qt counts arc angles counter-clockwise from three o'clock,
// hence the sweeps of -90; a square corner skips its arc because the two lines already meet there.
QPainterPath roundedPath(const QRectF &r, qreal radius, bool roundLeft, bool roundRight)
{
    // Half the width and height cap the radius so that opposite arcs cannot overlap: radius 5 on a
    // segment 6 wide and 10 high becomes 3.
    const qreal rl = roundLeft ? std::min({radius, r.width() / 2, r.height() / 2}) : 0;
    const qreal rr = roundRight ? std::min({radius, r.width() / 2, r.height() / 2}) : 0;
    QPainterPath path;
    path.moveTo(r.left() + rl, r.top());
    path.lineTo(r.right() - rr, r.top());
    if (rr > 0)
        path.arcTo(QRectF(r.right() - 2 * rr, r.top(), 2 * rr, 2 * rr), 90, -90);
    path.lineTo(r.right(), r.bottom() - rr);
    if (rr > 0)
        path.arcTo(QRectF(r.right() - 2 * rr, r.bottom() - 2 * rr, 2 * rr, 2 * rr), 0, -90);
    path.lineTo(r.left() + rl, r.bottom());
    if (rl > 0)
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * rl, 2 * rl, 2 * rl), 270, -90);
    path.lineTo(r.left(), r.top() + rl);
    if (rl > 0)
        path.arcTo(QRectF(r.left(), r.top(), 2 * rl, 2 * rl), 180, -90);
    path.closeSubpath();
    return path;
}

} // namespace

QColor RoziziRoundedRectSliderTrackShape::lerp(const QColor &from, const QColor &to, qreal t)
{
    // Alpha 82 to 255 at t 0.5 gives 168.5, rounded to 169. The clamp keeps a t outside 0 to 1
    // within a valid channel.
    const auto mix = [t](int a, int b) { return std::clamp(static_cast<int>(std::lround(a + (b - a) * t)), 0, 255); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()),
                  mix(from.alpha(), to.alpha()));
}

QRectF RoziziRoundedRectSliderTrackShape::getPreferredRect(QSizeF box, const RoziziThemeData::SliderTheme &theme,
                                                           QPointF offset) const
{
    // The fallback of 1 serves direct callers, as segments returns before this without a height. A
    // height of 4 in a box 48 high starts 22 below the offset.
    const qreal height = theme.trackHeight.value_or(1);
    return QRectF(offset.x(), offset.y() + (box.height() - height) / 2, box.width(), height);
}

QList<RoziziRoundedRectSliderTrackShape::Segment>
RoziziRoundedRectSliderTrackShape::segments(QPointF offset, qreal enableAnimation, Qt::LayoutDirection direction,
                                            QPointF thumbCenter, QSizeF box, const RoziziThemeData::SliderTheme &theme) const
{
    if (!theme.trackHeight || *theme.trackHeight <= 0)
        return {};
    const QColor active = lerp(theme.disabledActiveTrackColor, theme.activeTrackColor, enableAnimation);
    const QColor inactive = lerp(theme.disabledInactiveTrackColor, theme.inactiveTrackColor, enableAnimation);
    const bool leftToRight = direction != Qt::RightToLeft;

    const QRectF track = getPreferredRect(box, theme, offset);
    const qreal radius = track.height() / 2;
    const qreal top = track.top();
    const qreal bottom = track.bottom();

    Segment start{QRectF(QPointF(track.left(), top), QPointF(thumbCenter.x(), bottom)), leftToRight ? active : inactive, radius,
                  true, true};
    // Right to left, the end segment is the active one and stands a pixel taller on both sides,
    // with the track's radius: a track of 4 gives 6 high, radius 2.
    const qreal endTop = leftToRight ? top : top - 1;
    const qreal endBottom = leftToRight ? bottom : bottom + 1;
    Segment end{QRectF(QPointF(thumbCenter.x(), endTop), QPointF(track.right(), endBottom)), leftToRight ? inactive : active,
                radius, false, true};
    return {start, end};
}

void RoziziRoundedRectSliderTrackShape::paint(QPainter &painter, QPointF offset, qreal enableAnimation,
                                              Qt::LayoutDirection direction, QPointF thumbCenter, QSizeF box,
                                              const RoziziThemeData::SliderTheme &theme) const
{
    const auto parts = segments(offset, enableAnimation, direction, thumbCenter, box, theme);
    if (parts.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    for (const Segment &segment : parts) {
        // A thumb at or beyond an edge of the track leaves a segment with zero or negative width.
        if (segment.rect.width() <= 0)
            continue;
        painter.setBrush(segment.color);
        painter.drawPath(roundedPath(segment.rect, segment.radius, segment.roundLeft, segment.roundRight));
    }
    painter.restore();
}
