/*
 * A panel anchored to a rectangle on its parent grows upwards from that rectangle's bottom edge,
 * driven by one position from 0 (collapsed) to 1 (open). Dragging, animation and direct setting
 * all change that position through apply(), which lays the panel out and then reports to the
 * option callbacks. Mouse input arrives from the panel's own handlers or, through the event
 * filter, from registered drag areas; both feed press(), move() and release(). An anchor must be
 * set before the panel takes any geometry. The controller merely forwards to the panel that
 * registered itself with it.
 */
#include "app/widgets/controls/control_sliding_up_panel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

ControlSlidingUpPanel *SlidingUpPanelController::panel() const
{
    return m_panel.data();
}

void SlidingUpPanelController::open()
{
    if (m_panel)
        m_panel->open();
}

void SlidingUpPanelController::close()
{
    if (m_panel)
        m_panel->close();
}

double SlidingUpPanelController::panelPosition() const
{
    return m_panel ? m_panel->position() : 0.0;
}

bool SlidingUpPanelController::isPanelOpen() const
{
    return m_panel && m_panel->position() >= 1.0;
}

bool SlidingUpPanelController::isPanelClosed() const
{
    // Without a panel this is false although panelPosition() gives 0.0; while the panel is part
    // way, both this and isPanelOpen() are false.
    return m_panel && m_panel->position() <= 0.0;
}

namespace {

// Marks a layer that stackAboveSlot placed over a slot's part.
constexpr char kSlotLayerProperty[] = "dodStackedAboveSlot";

} // namespace

// Places the layers just above the slot's ancestor that is a direct child of their host, and below
// the next ordinary sibling. The list runs from bottom to top, since each layer goes in directly
// under the same sibling, or on top of the previous one. If the slot does not lie under the host,
// the layers are raised to the top.
void ControlSlidingUpPanel::stackAboveSlot(const QList<QWidget *> &layers, const QWidget *slot)
{
    if (layers.isEmpty())
        return;
    QWidget *host = layers.first()->parentWidget();
    const QWidget *part = slot;
    while (part && part->parentWidget() != host)
        part = part->parentWidget();
    QWidget *next = nullptr;
    if (part && host) {
        const QObjectList &siblings = host->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget *>(part)) + 1; i < siblings.size() && !next; ++i) {
            auto *w = qobject_cast<QWidget *>(siblings.at(i));
            // Layers marked by an earlier call are passed over, so a later slot's layers are not
            // wedged beneath them.
            if (w && !w->isWindow() && !layers.contains(w) && !w->property(kSlotLayerProperty).toBool())
                next = w;
        }
    }
    for (QWidget *layer : layers) {
        layer->setProperty(kSlotLayerProperty, true);
        if (next)
            layer->stackUnder(next);
        else
            layer->raise();
    }
}

ControlSlidingUpPanel::ControlSlidingUpPanel(Options options, SlidingUpPanelController *controller, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_controller(controller)
{
    setObjectName(QStringLiteral("ControlSlidingUpPanel"));
    m_position.set(0.0, {});
    if (m_controller)
        m_controller->m_panel = this;
}

ControlSlidingUpPanel::~ControlSlidingUpPanel() = default;

void ControlSlidingUpPanel::setContent(QWidget *content)
{
    // The panel owns its content: the previous widget is deleted, so the new one must be a
    // different widget.
    delete m_content;
    m_content = content;
    if (content) {
        content->setParent(this);
        content->setGeometry(rect());
        // setParent() hides a widget, so it has to be shown again.
        content->show();
    }
}

void ControlSlidingUpPanel::addDragArea(QWidget *area)
{
    if (area)
        area->installEventFilter(this);
}

void ControlSlidingUpPanel::setAnchor(const QRect &anchor)
{
    m_anchor = anchor;
    place();
}

void ControlSlidingUpPanel::setMinHeight(int height)
{
    m_options.minHeight = height;
    place();
}

void ControlSlidingUpPanel::setMaxHeight(int height)
{
    m_options.maxHeight = height;
    place();
}

void ControlSlidingUpPanel::setRadius(double radius)
{
    if (radius == m_options.radius)
        return;
    m_options.radius = radius;
    update();
}

void ControlSlidingUpPanel::setDraggable(bool draggable)
{
    m_draggable = draggable;
    // A drag under way settles at the nearer end, as if the button had been released.
    if (!draggable && m_dragging)
        release();
}

int ControlSlidingUpPanel::heightAt(double position, int minHeight, int maxHeight)
{
    const double span = std::max(maxHeight - minHeight, 0);
    // For example, heights 100 to 700 at position 0.5 give 100 + 600 * 0.5 = 400. A maximum below
    // the minimum counts as no span.
    return minHeight + int(std::lround(span * std::clamp(position, 0.0, 1.0)));
}

double ControlSlidingUpPanel::positionAt(int height, int minHeight, int maxHeight)
{
    // Without a span there is nothing to divide by, and the panel counts as collapsed.
    if (maxHeight <= minHeight)
        return 0.0;
    return std::clamp(double(height - minHeight) / double(maxHeight - minHeight), 0.0, 1.0);
}

void ControlSlidingUpPanel::place()
{
    if (m_anchor.isNull())
        return;
    const int height = heightAt(position(), m_options.minHeight, m_options.maxHeight);
    // QRect::bottom() is the last row inside, hence the + 1. An anchor with top 500 and height 100
    // has bottom 599, so a panel 400 high starts at 200 and still ends on the anchor's last row.
    setGeometry(m_anchor.left(), m_anchor.bottom() + 1 - height, m_anchor.width(), height);
}

void ControlSlidingUpPanel::resizeEvent(QResizeEvent *)
{
    if (m_content)
        m_content->setGeometry(rect());
}

void ControlSlidingUpPanel::apply(double position)
{
    // Geometry comes before the callbacks, so they find the panel already at its new height. A
    // repeated position is laid out again but not reported twice.
    place();
    if (position == m_reported)
        return;
    m_reported = position;
    if (m_options.onPanelSlide)
        m_options.onPanelSlide(position);
    if (position >= 1.0 && m_options.onPanelOpened)
        m_options.onPanelOpened();
    else if (position <= 0.0 && m_options.onPanelClosed)
        m_options.onPanelClosed();
}

void ControlSlidingUpPanel::setPosition(double position)
{
    position = std::clamp(position, 0.0, 1.0);
    m_position.set(position, [this](double value) { apply(value); });
}

void ControlSlidingUpPanel::animateTo(double target)
{
    // Being at the target is not enough to stop here: a running animation may just be passing
    // through that value on its way elsewhere.
    if (m_position.value() == target && !m_position.isRunning())
        return;
    m_position.run(target, kAnimationMs, [this](double value) { apply(value); }, {});
}

void ControlSlidingUpPanel::open()
{
    endDrag();
    animateTo(1.0);
}

void ControlSlidingUpPanel::close()
{
    endDrag();
    animateTo(0.0);
}

bool ControlSlidingUpPanel::press(QPointF globalPos, QWidget *area)
{
    if (!m_draggable)
        return false;
    // Moves without a button reach the area only while it tracks the mouse: they end a drag
    // whose release was lost.
    if (m_trackedArea)
        m_trackedArea->setMouseTracking(m_trackedAreaHadTracking);
    m_trackedArea = area;
    // The earlier area's setting is put back before this is read; otherwise a second press on the
    // same area would save the tracking switched on here as its own.
    m_trackedAreaHadTracking = area->hasMouseTracking();
    area->setMouseTracking(true);
    m_pressed = true;
    m_dragging = false;
    m_pressY = globalPos.y();
    m_pressPosition = position();
    // A press is never consumed, so the area under it can still turn it into a tap.
    return false;
}

bool ControlSlidingUpPanel::move(QPointF globalPos, Qt::MouseButtons buttons)
{
    if (!m_pressed || !m_draggable)
        return false;
    if (!(buttons & Qt::LeftButton)) {
        // The release was lost somewhere: the drag ends where it stands.
        release();
        return false;
    }
    const double dy = m_pressY - globalPos.y();
    // The threshold applies only until the drag starts; after that even small moves back towards
    // the press point count.
    if (!m_dragging && std::abs(dy) < kDragThreshold)
        return false;
    if (!m_dragging) {
        m_dragging = true;
        // A running animation would otherwise keep changing the position against the pointer.
        m_position.stop();
    }
    const int span = m_options.maxHeight - m_options.minHeight;
    // Measured from the press, not from the last move, so rounding does not add up. With a span of
    // 600, pulling up 150 from position 0 gives 0.25; letting go there closes the panel, as it is
    // below 0.5.
    if (span > 0)
        setPosition(m_pressPosition + dy / span);
    return true;
}

bool ControlSlidingUpPanel::release()
{
    const bool wasDragging = m_dragging;
    // Clears the drag state first, so wasDragging has to be saved beforehand.
    endDrag();
    if (wasDragging)
        animateTo(position() >= 0.5 ? 1.0 : 0.0);
    return wasDragging;
}

// Ends the gesture without settling the panel, so open() and close() can choose their own target;
// further moves are ignored until the next press.
void ControlSlidingUpPanel::endDrag()
{
    m_pressed = false;
    m_dragging = false;
    if (m_trackedArea)
        m_trackedArea->setMouseTracking(m_trackedAreaHadTracking);
    m_trackedArea = nullptr;
}

bool ControlSlidingUpPanel::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            press(mouse->globalPosition(), static_cast<QWidget *>(watched));
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (move(mouse->globalPosition(), mouse->buttons()))
            return true;
        break;
    }
    case QEvent::MouseButtonRelease:
        // A drag's release is not a tap on the area under it.
        if (release())
            return true;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ControlSlidingUpPanel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        press(event->globalPosition(), this);
}

void ControlSlidingUpPanel::mouseMoveEvent(QMouseEvent *event)
{
    move(event->globalPosition(), event->buttons());
}

void ControlSlidingUpPanel::mouseReleaseEvent(QMouseEvent *)
{
    release();
}

void ControlSlidingUpPanel::changeEvent(QEvent *event)
{
    // A disabled widget gets no mouse events, so the release that should end the drag would not
    // arrive.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        release();
    QWidget::changeEvent(event);
}

void ControlSlidingUpPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const double r = m_options.radius;
    // The shape reaches r below the widget, which cuts off the lower corners and leaves only the
    // top ones round: at height 100 and radius 30 the lower curves begin at 100, just outside.
    path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, r), r, r);
    painter.fillPath(path, m_options.color);
}
