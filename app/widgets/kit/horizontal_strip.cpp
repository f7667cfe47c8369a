/*
 * Scrolls a row of widgets sideways as the mouse drags it, while leaving plain clicks to the
 * tiles. One event filter sits on the viewport, the content and its nested child widgets, so a
 * press is seen wherever it lands. The press records the pointer and scroll positions, moves
 * scroll relative to them once the drag distance is passed, and the release ends the drag.
 */
#include "app/widgets/kit/horizontal_strip.h"

#include "app/desktop/desktop_faster_scroll_controller.h"

#include <QApplication>
#include <QChildEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

HorizontalStrip::HorizontalStrip(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    new DesktopFasterScrollController(0, this, Qt::Horizontal);
    viewport()->installEventFilter(this);
}

void HorizontalStrip::setStripWidget(QWidget *content)
{
    setWidget(content);
    watch(content);
}

// Content follows the pointer, so moving left raises the value: pressed at value 100 and x 300, a
// move to x 260 gives 140, or 120 if that is the maximum.
int HorizontalStrip::dragValue(int pressValue, int pressX, int x, int maximum)
{
    return std::clamp(pressValue - (x - pressX), 0, std::max(0, maximum));
}

// Covers the whole subtree as it stands now; widgets added later come in through ChildAdded.
void HorizontalStrip::watch(QObject *object)
{
    if (!object || !object->isWidgetType())
        return;
    object->installEventFilter(this);
    for (QObject *child : object->children())
        watch(child);
}

bool HorizontalStrip::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        watch(static_cast<QChildEvent *>(event)->child());
        return false;
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_pressed = mouse->button() == Qt::LeftButton;
        m_dragging = false;
        // Global, because a tile moves under the pointer while the strip scrolls and its local x
        // would shift with it.
        m_pressX = int(mouse->globalPosition().x());
        m_pressValue = horizontalScrollBar()->value();
        return false;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_pressed || !(mouse->buttons() & Qt::LeftButton)) {
            m_pressed = m_dragging = false; // the release was lost
            return false;
        }
        const int x = int(mouse->globalPosition().x());
        // Below the drag distance the move still counts as part of a click and goes on to the
        // tile.
        if (!m_dragging && std::abs(x - m_pressX) < QApplication::startDragDistance())
            return false;
        m_dragging = true;
        horizontalScrollBar()->setValue(dragValue(m_pressValue, m_pressX, x, horizontalScrollBar()->maximum()));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const bool wasDragging = m_dragging;
        m_pressed = m_dragging = false;
        if (wasDragging) {
            // The pressed tile must not stay down: it gets a release outside itself.
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && widget != viewport()) {
                QMouseEvent away(QEvent::MouseButtonRelease, QPointF(-1, -1), QPointF(-1, -1), Qt::LeftButton,
                                 Qt::NoButton, Qt::NoModifier);
                // With the filter off, this made-up release goes straight to the tile and does not
                // come back through here.
                widget->removeEventFilter(this);
                QApplication::sendEvent(widget, &away);
                widget->installEventFilter(this);
            }
        }
        return wasDragging;
    }
    default:
        return QScrollArea::eventFilter(watched, event);
    }
}
