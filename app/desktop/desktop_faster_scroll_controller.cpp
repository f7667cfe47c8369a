#include "app/desktop/desktop_faster_scroll_controller.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>

DesktopFasterScrollController::DesktopFasterScrollController(int extraStep, QAbstractScrollArea *list,
                                                             Qt::Orientation orientation)
    : QObject(list)
    , m_extraStep(extraStep)
    , m_bar(orientation == Qt::Vertical ? list->verticalScrollBar() : list->horizontalScrollBar())
{
    // The list hands every wheel event to its scroll bar, the one place a wheel step moves.
    m_bar->installEventFilter(this);
}

bool DesktopFasterScrollController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel || watched != m_bar || m_inWheel)
        return false;
    // The platform's own step first, then the extra one in the direction it went.
    const int before = m_bar->value();
    m_inWheel = true;
    QCoreApplication::sendEvent(m_bar, event);
    m_inWheel = false;
    if (!m_bar)
        return true;
    const int after = m_bar->value();
    if (after != before)
        m_bar->setValue(after + (after > before ? m_extraStep : -m_extraStep)); // clamped to the range
    return true;
}

DesktopFasterScrollController *accelerateAutoScrollController(QAbstractScrollArea *list)
{
    return new DesktopFasterScrollController(80, list);
}
