#pragma once

#include "toolkit/route_transition.h"

#include <QObject>

// The selected page of a row of pages and where the row stands. The index changes at once
// when a page is chosen (indexChanged, once per change); the position (0 the first page,
// 1 the second …) follows it in 300 ms along the fast-out-slow-in curve, or with the finger
// while the row is dragged (positionChanged on every move).
class PagerController : public QObject
{
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 300;

    PagerController(int length, int initialIndex, QObject *parent = nullptr);

    int length() const { return m_length; }
    int index() const { return m_index; }
    int previousIndex() const { return m_previousIndex; }
    double position() const { return m_position; }
    bool isAnimating() const { return m_transition.isRunning(); }
    bool isDragging() const { return m_dragging; }

    // Chooses a page and moves the row to it; an index outside the row, or the one already
    // chosen, changes nothing.
    void animateTo(int index);

    // The row follows a drag: the position moves without choosing a page (clamped to the
    // row); the end of the drag chooses the page by where the row stands and how fast it
    // moved (pages per second, positive towards the later pages) and settles there.
    void beginDrag();
    void dragTo(double position);
    void endDrag(double velocity);

    // Where a drag released at position with velocity settles: a row moving on goes on to
    // the next page in that direction, a row at rest to the nearest page.
    static int settlePage(double position, double velocity, int length);

Q_SIGNALS:
    void indexChanged(int index);
    void positionChanged(double position);

private:
    void moveTo(double target);
    void setPosition(double position);
    void choose(int index);

    int m_length;
    int m_index;
    int m_previousIndex;
    double m_position;
    double m_from = 0.0;
    double m_to = 0.0;
    bool m_dragging = false;
    toolkit::RouteTransition m_transition; // 0 at m_from, 1 at m_to (before the curve)
};
