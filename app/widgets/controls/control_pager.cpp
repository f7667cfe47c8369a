/*
 * Lays pages side by side around the controller's fractional position and turns sideways drags and
 * touch pad scrolls into changes of that position. An event filter on the application sorts input
 * into onPointer or onWheel, and both run startSwipe, swipeTo and endSwipe in that order, since a
 * swipe is measured from what startSwipe stored. A swipe moves no page itself: it tells the
 * controller, whose positionChanged brings placePages round to set geometry and visibility. Pages
 * given as builders are made by placePages when in view, by page() on request, or one by one from
 * a zero-delay timer.
 */
#include "app/widgets/controls/control_pager.h"

#include "app/desktop/desktop_scroll_behavior.h"
#include "platform/platform_services.h"
#include "toolkit/page_route.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A release this long after the last move is at rest.
constexpr quint64 kRestAfterMs = 100;
// A touch pad that reports no scroll phases has ended its swipe after this quiet time.
constexpr qint64 kWheelQuietMs = 120;

} // namespace

ControlPager::ControlPager(PagerController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("controlPager"));
    connect(&controller, &PagerController::positionChanged, this, &ControlPager::placePages);
    // The pages take the pointer first; the pager watches it on its way to them.
    qApp->installEventFilter(this);
}

ControlPager::~ControlPager()
{
    qApp->removeEventFilter(this);
}

void ControlPager::addPage(QWidget *page)
{
    page->setParent(this);
    m_pages.append(page);
    // The empty builder keeps both lists equally long, so one index serves both, and tells build
    // that there is nothing to make.
    m_builders.append(nullptr);
    placePages();
}

void ControlPager::addPage(PageBuilder builder)
{
    m_pages.append(nullptr);
    m_builders.append(std::move(builder));
    // Runs before buildLater, so a page already in view is made at once and the others wait for
    // the timer.
    placePages();
    buildLater();
}

QWidget *ControlPager::page(int index)
{
    if (index < 0 || index >= m_pages.size())
        return nullptr;
    if (build(index))
        placePages();
    return m_pages.at(index).data();
}

bool ControlPager::build(int index)
{
    if (!m_builders.at(index))
        return false;
    // The builder leaves the list before it runs: if it leads back here through page() or
    // placePages, the slot is already empty and the page is not made twice. A builder that returns
    // null is not tried again either.
    const PageBuilder builder = std::exchange(m_builders[index], nullptr);
    QWidget *page = builder(this);
    if (!page)
        return false;
    page->hide(); // shown by placePages when in view
    if (page->parentWidget() != this)
        page->setParent(this);
    m_pages[index] = page;
    return true;
}

void ControlPager::buildLater()
{
    if (m_nextBuild.isActive())
        return;
    m_nextBuild = platform::scheduler().singleShot(
        0,
        [this] {
            const auto next = std::find_if(m_builders.cbegin(), m_builders.cend(), [](const PageBuilder &b) { return bool(b); });
            if (next == m_builders.cend())
                return;
            if (build(static_cast<int>(next - m_builders.cbegin())))
                placePages();
            // Asked for whether or not the build gave a page, so one that returned null does not
            // hold up those after it.
            buildLater();
        },
        this);
}

bool ControlPager::swipesWith(QInputDevice::DeviceType device)
{
    return DesktopScrollBehavior::isDragDevice(device);
}

void ControlPager::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placePages();
}

void ControlPager::placePages()
{
    const int w = width();
    const double position = m_controller.position();
    for (int i = 0; i < m_pages.size(); ++i) {
        // Only the pages in view exist on screen: the others paint and animate nothing.
        const bool inView = std::abs(i - position) < 1.0;
        // Must come before the page is read from the list, because it fills the slot.
        if (inView)
            build(i);
        QWidget *page = m_pages.at(i);
        if (!page)
            continue;
        // At position 1.25 and width 400, page 1 lies at -100 and page 2 at 300, while pages 0 and
        // 3 are hidden. At a whole position the strict comparison above leaves a single page in
        // view.
        const double offset = (i - position) * w;
        if (inView) {
            page->setGeometry(static_cast<int>(std::lround(offset)), 0, w, height());
            if (page->isHidden())
                page->show();
        } else if (!page->isHidden()) {
            page->hide();
        }
    }
}

bool ControlPager::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
        break;
    default:
        return false;
    }
    // The application filter also sees mouse events sent to window objects that are not widgets;
    // the cast drops those, and the ancestor test drops widgets outside the pager.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !isVisible() || (widget != this && !isAncestorOf(widget)))
        return false;
    return event->type() == QEvent::Wheel ? onWheel(event) : onPointer(event);
}

bool ControlPager::onPointer(QEvent *event)
{
    auto *mouse = static_cast<QMouseEvent *>(event);
    // The events are aimed at different child widgets, and the pages move under the pointer, so
    // positions are compared in the pager's own coordinates.
    const QPointF at = mapFromGlobal(mouse->globalPosition());
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const QPointingDevice *device = mouse->pointingDevice();
        m_pressed = mouse->button() == Qt::LeftButton && swipesWith(device ? device->type() : QInputDevice::DeviceType::Unknown);
        m_swiping = false;
        m_pressPoint = at;
        m_lastMoveMs = mouse->timestamp();
        return false; // a tap still reaches the page
    }
    case QEvent::MouseMove: {
        if (!m_pressed)
            return false;
        if (!(mouse->buttons() & Qt::LeftButton)) { // the release was lost
            m_pressed = false;
            if (m_swiping)
                endSwipe();
            return false;
        }
        if (!m_swiping) {
            const QPointF moved = at - m_pressPoint;
            if (std::abs(moved.x()) < QApplication::startDragDistance() || std::abs(moved.x()) < std::abs(moved.y()))
                return false;
            // Starts from the press point, not from here, so the swipeTo below also covers the
            // distance moved before the swipe was recognised.
            startSwipe(m_pressPoint.x());
        }
        swipeTo(at.x(), mouse->timestamp());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const bool wasSwiping = m_swiping;
        m_pressed = false;
        if (wasSwiping) {
            // A finger that rests before lifting should not fling the page with its old speed:
            // after a last move at 1000 ms, a release at 1100 keeps the velocity and one at 1101
            // clears it.
            if (mouse->timestamp() > m_lastMoveMs + kRestAfterMs)
                m_velocity = 0.0;
            endSwipe();
        }
        return wasSwiping; // the end of a swipe is no tap
    }
    default:
        return false;
    }
}

bool ControlPager::onWheel(QEvent *event)
{
    auto *wheel = static_cast<QWheelEvent *>(event);
    const QPointingDevice *device = wheel->pointingDevice();
    const bool touchPad = device && device->type() == QInputDevice::DeviceType::TouchPad;
    const QPoint delta = wheel->pixelDelta();
    if (!touchPad || wheel->phase() == Qt::ScrollMomentum)
        return m_swiping && !m_pressed; // a swipe's own momentum is its settle's
    if (wheel->phase() == Qt::ScrollEnd) {
        if (!m_swiping || m_pressed)
            return false;
        endSwipe();
        return true;
    }
    // The direction is judged only at the start; once a swipe runs, its vertical movement is
    // swallowed too.
    if (!m_swiping && (delta.x() == 0 || std::abs(delta.x()) < std::abs(delta.y())))
        return false; // vertical scrolling belongs to the page
    if (!m_swiping) {
        m_wheelX = 0.0;
        startSwipe(0.0);
        m_lastMoveMs = wheel->timestamp();
    }
    m_wheelX += delta.x();
    swipeTo(m_wheelX, wheel->timestamp());
    // Without phases no ScrollEnd arrives, so silence has to end the swipe. The callback checks
    // again, as the swipe may be over or a press may have begun by then.
    if (wheel->phase() == Qt::NoScrollPhase)
        m_wheelEnd = platform::scheduler().singleShot(
            kWheelQuietMs, [this] {
                if (m_swiping && !m_pressed)
                    endSwipe();
            },
            this);
    return true;
}

void ControlPager::startSwipe(double atX)
{
    m_swiping = true;
    m_swipeStartX = atX;
    m_lastX = atX;
    m_velocity = 0.0;
    m_swipeStartPosition = m_controller.position();
    m_controller.beginDrag();
}

void ControlPager::swipeTo(double atX, quint64 timestamp)
{
    const double w = std::max(1, width());
    // Subtracted as signed numbers, so a time stamp that runs backwards gives 1 ms and not a huge
    // unsigned value; the same floor avoids division by zero.
    const qint64 ms = std::max<qint64>(1, static_cast<qint64>(timestamp) - static_cast<qint64>(m_lastMoveMs));
    m_lastMoveMs = timestamp;
    // Moving left goes forward, hence the minus. From x 200 to 180 in 10 ms at width 400 is 5
    // pages a second; starting from 0, the smoothing below makes it 3, and a second equal move
    // 4.2.
    const double pagesPerSecond = -(atX - m_lastX) / w * 1000.0 / static_cast<double>(ms);
    m_velocity = 0.6 * pagesPerSecond + 0.4 * m_velocity;
    m_lastX = atX;
    // Measured from the start of the swipe and not summed step by step, so rounding does not add
    // up: 100 to the left at width 400 takes position 1 to 1.25.
    m_controller.dragTo(m_swipeStartPosition - (atX - m_swipeStartX) / w);
}

void ControlPager::endSwipe()
{
    m_swiping = false;
    m_wheelEnd.cancel();
    m_controller.endDrag(m_velocity);
}
