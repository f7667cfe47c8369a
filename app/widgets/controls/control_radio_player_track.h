#pragma once

#include <QAbstractSlider>
#include <QColor>
#include <QPointer>

// Where values of the player bar's progress lie on its track: pure functions, so the
// painting and the mouse share one rule. The track runs from left to right (logical
// pixels); a fraction 0 is at its left end.
namespace radio_track {

// The played part moves in this many steps.
constexpr int kDivisions = 120;

qreal positionForFraction(qreal fraction, qreal left, qreal right);
// The step (0 to divisions) nearest to x; outside the track, its end.
int divisionForPosition(qreal x, qreal left, qreal right, int divisions = kDivisions);
// The value of a step within [start, end], whole units (fraction dropped).
qint64 valueForDivision(int division, qint64 start, qint64 end, int divisions = kDivisions);
// The step a value is shown at (nearest; outside [start, end], its end).
int divisionForValue(qint64 value, qint64 start, qint64 end, int divisions = kDivisions);
// Where value lies between start and end, within [0, 1]; 0 for an empty range.
qreal fractionForValue(qint64 value, qint64 start, qint64 end);

} // namespace radio_track

// The player bar's progress: two tracks on top of each other. Behind, the part that can be
// reached (up to the live edge, marked by a black bar); in front, the part played, in the
// bar's colour with a round thumb, moved in 120 steps. Its value is the step; it repaints
// only when the step, the live edge's pixel or a colour changes.
//
// A press and drag report the steps under the mouse; the drag commits on release, also when
// the release was lost (a move with no button held). A drag that the bar stops taking input
// for (disabled) or that goes out of sight is abandoned: nothing is committed.
class RadioProgressTrack : public QAbstractSlider
{
    Q_OBJECT
public:
    static constexpr int kTrackHeight = 4;
    static constexpr qreal kThumbRadius = 6;
    static constexpr QSizeF kLiveEdgeSize{15, 8};
    static constexpr qreal kLiveEdgeRadius = 5;

    explicit RadioProgressTrack(QWidget *parent = nullptr);

    // The track's ends in this widget.
    qreal trackLeft() const;
    qreal trackRight() const;
    // The centre of the played part's thumb.
    QPointF thumbCenter() const;

    void setColor(const QColor &color);
    const QColor &color() const { return m_color; }
    void setReachableFraction(qreal fraction);
    qreal reachableFraction() const { return m_reachable; }
    bool isDragging() const { return m_dragging; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void pressed();
    void dragStarted(int division);
    void dragged(int division);
    void dragEnded(int division);
    void dragAbandoned();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int divisionAt(qreal x) const;
    void finishDrag(int division);
    void abandonDrag();
    // The live edge's x in device pixels, the unit its repaint is decided in.
    int reachableDevicePixel(qreal fraction, qreal ratio) const;

    QColor m_color;
    qreal m_reachable = 0;
    bool m_dragging = false;
    int m_lastDragDivision = 0;
};
