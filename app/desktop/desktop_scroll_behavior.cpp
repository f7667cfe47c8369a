/*
 * Turns a press, move and release on a list's viewport into scrolling. The press records where the
 * pointer and both scroll bars stood, the moves set the bars from the distance covered since then,
 * and the release that ends a drag is kept from the list. The state holds for one gesture, so a
 * move or release with no press before it passes through untouched.
 */
#include "app/desktop/desktop_scroll_behavior.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QScrollBar>

DesktopScrollBehavior::DesktopScrollBehavior(QAbstractScrollArea *list)
    : QObject(list)
    , m_list(list)
{
    // A scroll area gets its mouse events through the viewport, so the filter has to sit there and
    // not on the list itself.
    list->viewport()->installEventFilter(this);
}

bool DesktopScrollBehavior::dragsWith(QInputDevice::DeviceType device) const
{
    return isDragDevice(device);
}

bool DesktopScrollBehavior::isDragDevice(QInputDevice::DeviceType device)
{
    switch (device) {
    case QInputDevice::DeviceType::TouchScreen:
    case QInputDevice::DeviceType::TouchPad:
    case QInputDevice::DeviceType::Stylus:
    case QInputDevice::DeviceType::Airbrush:
    case QInputDevice::DeviceType::Unknown:
        return true;
    default:
        return false;
    }
}

bool DesktopScrollBehavior::eventFilter(QObject *watched, QEvent *event)
{
    // Only mouse events are ours. Anything else may arrive while the list is being
    // destroyed (its children are hidden then), when it must not be touched at all.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        break;
    default:
        return false;
    }
    if (!m_list || watched != m_list->viewport())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPointingDevice *device = mouse->pointingDevice();
        // A press by a mouse or with another button clears the flag, so the moves after it reach
        // the list. An event without a device counts as Unknown, which drags.
        m_pressed = mouse->button() == Qt::LeftButton && dragsWith(device ? device->type() : QInputDevice::DeviceType::Unknown);
        m_dragging = false;
        m_pressPosition = mouse->position().toPoint();
        m_pressValues = QPoint(m_list->horizontalScrollBar()->value(), m_list->verticalScrollBar()->value());
        return false; // a tap still reaches the list
    }
    case QEvent::MouseMove: {
        if (!m_pressed)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint moved = mouse->position().toPoint() - m_pressPosition;
        // The threshold counts only until the drag begins; after that, moving back to the press
        // point brings the list back to where it started.
        if (!m_dragging && moved.manhattanLength() < QApplication::startDragDistance())
            return false;
        m_dragging = true;
        // With the bar at 50, a pointer moved up from y 200 to y 170 gives 50 - (-30) = 80.
        // setValue() holds the result within the bar's range.
        m_list->horizontalScrollBar()->setValue(m_pressValues.x() - moved.x());
        m_list->verticalScrollBar()->setValue(m_pressValues.y() - moved.y());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const bool wasDragging = m_dragging;
        m_pressed = false;
        m_dragging = false;
        return wasDragging; // the end of a drag is no tap
    }
    default:
        return false;
    }
}
