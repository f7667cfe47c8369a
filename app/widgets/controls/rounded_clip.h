#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>

class QPainter;

// Rounded corners drawn smooth at every pixel ratio: the pixels the outline only partly
// covers are drawn partly, where a 1-bit widget mask would cut them whole or not at all (a
// stair at every scale, twice as coarse at 2×).
namespace rounded_clip {

enum class Corners {
    all,
    top // the bottom edge rests on something: only the top corners are round
};

// The outline of rect with its corners of radius (no more than half its shorter side);
// a plain rectangle for a radius under half a pixel.
QPainterPath outline(const QRectF &rect, qreal radius, Corners corners = Corners::all);

// Cuts what the painter draws next to the outline, antialiased (a picture drawn after it
// has smooth corners).
void clip(QPainter &painter, const QRectF &rect, qreal radius, Corners corners = Corners::all);

// The whole logical pixels of rect that the outline covers completely: the mask of a
// widget whose children fill its corners (no painter clip reaches them), which keeps its
// input and its children inside; a RoundedEdge draws the pixels left out.
QRegion inside(const QRect &rect, qreal radius, Corners corners = Corners::all);

} // namespace rounded_clip

// Smooth corners for a widget whose children fill it: the widget is masked to the whole
// pixels inside its outline, and this layer, laid on the same parent just under it, draws
// the edge pixels the outline partly covers in the widget's ground, antialiased. It takes
// no input and follows the widget's place, visibility and stacking.
class RoundedEdge : public QWidget
{
    Q_OBJECT
public:
    RoundedEdge(QWidget *target, const QColor &ground);

    // Rounds the part area of the target (in its coordinates): masks the target to the area's
    // whole pixels inside the outline and draws the edge.
    void setShape(const QRect &area, qreal radius, rounded_clip::Corners corners = rounded_clip::Corners::all);
    // The target unmasked, no edge drawn.
    void clear();
    qreal radius() const { return m_radius; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow(bool restack);

    QPointer<QWidget> m_target;
    QColor m_ground;
    QRect m_area;
    qreal m_radius = 0;
    rounded_clip::Corners m_corners = rounded_clip::Corners::all;
};
