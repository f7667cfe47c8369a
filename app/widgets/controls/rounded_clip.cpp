/*
 * Builds one rounded outline in two forms, an antialiased path and a region of whole pixels, and
 * uses both to give a widget smooth corners. RoundedEdge masks its target to the region and itself
 * to the remaining pixels, then fills the path, so the two meet without overlapping. An event
 * filter on the target leads to follow(), which keeps the layer's parent, geometry, stacking and
 * visibility in line.
 */
#include "app/widgets/controls/rounded_clip.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace rounded_clip {

namespace {

// A negative radius becomes 0. The rectangle must not have a negative size, as std::clamp needs an
// upper bound that is not below the lower.
qreal clampedRadius(const QRectF &rect, qreal radius)
{
    return std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
}

} // namespace

QPainterPath outline(const QRectF &rect, qreal radius, Corners corners)
{
    QPainterPath path;
    const qreal r = clampedRadius(rect, radius);
    if (r < 0.5) {
        path.addRect(rect);
        return path;
    }
    if (corners == Corners::all) {
        path.addRoundedRect(rect, r, r);
        return path;
    }
    // Runs clockwise from the bottom left; Qt's arc angles grow counterclockwise, hence the sweeps
    // of -90.
    path.moveTo(rect.bottomLeft());
    path.lineTo(rect.left(), rect.top() + r);
    path.arcTo(QRectF(rect.left(), rect.top(), 2 * r, 2 * r), 180, -90);
    path.lineTo(rect.right() - r, rect.top());
    path.arcTo(QRectF(rect.right() - 2 * r, rect.top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(rect.bottomRight());
    path.closeSubpath();
    return path;
}

void clip(QPainter &painter, const QRectF &rect, qreal radius, Corners corners)
{
    // The raster engine cuts a clip path with partly covered edge pixels only with
    // antialiasing on.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(outline(rect, radius, corners), Qt::IntersectClip);
}

QRegion inside(const QRect &rect, qreal radius, Corners corners)
{
    QRegion region(rect);
    const qreal r = clampedRadius(QRectF(rect), radius);
    if (r < 0.5)
        return region;
    // Row j of a corner (counted from the edge) is inside from where the circle passes the
    // row's outer side: its pixel's outer corner is then within the radius.
    const int rows = int(std::ceil(r));
    for (int j = 0; j < rows; ++j) {
        const qreal dy = r - j;
        // For r = 4 the rows are inset by 4, 2, 1 and 1 pixels. The 1e-9 keeps a rounding error
        // from adding a pixel where the result is whole, as for r = 5 in row 1: 5 - 3 = 2.
        const int inset = int(std::ceil(r - std::sqrt(std::max(0.0, r * r - dy * dy)) - 1e-9));
        if (inset <= 0)
            continue;
        const auto cut = [&](int y) {
            region -= QRect(rect.left(), y, inset, 1);
            // QRect::right() is the last column inside the rectangle, hence the + 1.
            region -= QRect(rect.right() + 1 - inset, y, inset, 1);
        };
        cut(rect.top() + j);
        if (corners == Corners::all)
            cut(rect.bottom() - j);
    }
    return region;
}

} // namespace rounded_clip

// The layer stays hidden until setShape() gives a radius of at least 0.5.
RoundedEdge::RoundedEdge(QWidget *target, const QColor &ground)
    : QWidget(target->parentWidget())
    , m_target(target)
    , m_ground(ground)
{
    setObjectName(QStringLiteral("roundedEdge"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    target->installEventFilter(this);
    // Made on the target's parent, it goes with the target.
    connect(target, &QObject::destroyed, this, &QObject::deleteLater);
    follow(true);
}

void RoundedEdge::setShape(const QRect &area, qreal radius, rounded_clip::Corners corners)
{
    if (!m_target)
        return;
    m_area = area;
    m_radius = radius;
    m_corners = corners;
    const QRegion inside = rounded_clip::inside(area, radius, corners);
    m_target->setMask(inside);
    // Only the pixels the target leaves out are drawn here.
    const QRegion edge = QRegion(area) - inside;
    // A radius under 0.5 leaves no edge pixels; the earlier mask may then stay, because follow()
    // hides the layer.
    if (!edge.isEmpty())
        setMask(edge);
    follow(false);
    update();
}

void RoundedEdge::clear()
{
    m_radius = 0;
    if (m_target)
        m_target->clearMask();
    follow(false);
}

void RoundedEdge::follow(bool restack)
{
    if (!m_target)
        return;
    QWidget *host = m_target->parentWidget();
    if (parentWidget() != host) {
        setParent(host);
        // A new parent puts the layer on top of its siblings, so it must go back under the target;
        // setParent() also hides it, which the last line of this method settles.
        restack = true;
    }
    if (!host) {
        hide();
        return;
    }
    setGeometry(m_target->geometry());
    if (restack)
        stackUnder(m_target);
    // isHidden() rather than isVisible(): a target whose window is not shown yet counts as
    // present, and the layer then appears together with it.
    setVisible(!m_target->isHidden() && m_radius >= 0.5);
}

bool RoundedEdge::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Hide:
            follow(false);
            break;
        case QEvent::Show:
        case QEvent::ParentChange:
        case QEvent::ZOrderChange:
            follow(true);
            break;
        default:
            break;
        }
    }
    // The target's events are only watched, not consumed.
    return QWidget::eventFilter(watched, event);
}

void RoundedEdge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The whole outline is filled; the layer's mask lets just the edge pixels through.
    painter.fillPath(rounded_clip::outline(QRectF(m_area), m_radius, m_corners), m_ground);
}
