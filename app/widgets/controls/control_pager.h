#pragma once

#include "app/controllers/pager_controller.h"
#include "platform/scheduler.h"
#include "toolkit/route_transition.h"

#include <QInputDevice>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>

// A row of full-size pages side by side, driven by a PagerController. Touch screens,
// styluses and touch pads swipe between the pages; the mouse does not (its user changes
// pages through whatever labels sit above). Only the pages in view are shown.
class ControlPager : public QWidget
{
    Q_OBJECT
public:
    // Makes a page in the given parent (the pager); called once, when the page is first
    // needed. A page made apart and moved in would have the style sheets of all its widgets
    // applied again.
    using PageBuilder = std::function<QWidget *(QWidget *parent)>;

    // Pages are added in order; the pager owns them.
    explicit ControlPager(PagerController &controller, QWidget *parent = nullptr);
    ~ControlPager() override;

    PagerController &controller() const { return m_controller; }
    void addPage(QWidget *page);
    // A page made when it first comes into view or is asked for, or else on a later turn of
    // the event loop, one page a turn: making the pager then costs only the pages in view.
    void addPage(PageBuilder builder);
    // Makes the page first when it has not been made yet.
    QWidget *page(int index);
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
    // Makes the page when it is still to be made; whether it was.
    bool build(int index);
    // Makes the next page still to be made on a later turn.
    void buildLater();

    PagerController &m_controller;
    QList<QPointer<QWidget>> m_pages;
    QList<PageBuilder> m_builders; // beside each page: set while it is still to be made
    platform::ScheduledTimer m_nextBuild;

    // The swipe in progress.
    bool m_pressed = false;
    bool m_swiping = false;
    QPointF m_pressPoint;
    double m_swipeStartX = 0.0;
    double m_swipeStartPosition = 0.0;
    double m_lastX = 0.0;
    double m_velocity = 0.0;  // pages per second
    quint64 m_lastMoveMs = 0; // the time stamp of the last move
    double m_wheelX = 0.0;    // a touch pad's scroll, accumulated
    platform::ScheduledTimer m_wheelEnd;
};
