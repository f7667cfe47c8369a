#pragma once

#include "platform/scheduler.h"
#include "toolkit/route_transition.h"

#include <QInputDevice>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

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

// A row of full-size pages side by side, driven by a PagerController. Touch screens,
// styluses and touch pads swipe between the pages; the mouse does not (its user changes
// pages through whatever labels sit above). Only the pages in view are shown.
class ControlPager : public QWidget
{
    Q_OBJECT
public:
    // Pages are added in order; the pager owns them.
    explicit ControlPager(PagerController &controller, QWidget *parent = nullptr);
    ~ControlPager() override;

    PagerController &controller() const { return m_controller; }
    void addPage(QWidget *page);
    QWidget *page(int index) const { return m_pages.value(index).data(); }
    int pageCount() const { return static_cast<int>(m_pages.size()); }

    // Whether a pointer device of this kind swipes the pages.
    static bool swipesWith(QInputDevice::DeviceType device);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool onPointer(QEvent *event);
    bool onWheel(QEvent *event);
    void startSwipe(double atX);
    void swipeTo(double atX, quint64 timestamp);
    void endSwipe();
    void placePages();

    PagerController &m_controller;
    QList<QPointer<QWidget>> m_pages;

    // The swipe in progress.
    bool m_pressed = false;
    bool m_swiping = false;
    QPointF m_pressPoint;
    double m_swipeStartX = 0.0;
    double m_swipeStartPosition = 0.0;
    double m_lastX = 0.0;
    double m_velocity = 0.0; // pages per second
    quint64 m_lastMoveMs = 0; // the time stamp of the last move
    double m_wheelX = 0.0;   // a touch pad's scroll, accumulated
    platform::ScheduledTimer m_wheelEnd;
};
