/*
 * Keeps the current and previous tab index, which start out equal.
 */
#include "app/controllers/tab_controller.h"

TabController::TabController(int length, int initialIndex, QObject *parent)
    : QObject(parent)
    , m_length(length)
    , m_index(initialIndex)
    , m_previousIndex(initialIndex)
{
}

void TabController::setIndex(int index)
{
    if (index == m_index || index < 0 || index >= m_length)
        return;
    m_previousIndex = m_index;
    m_index = index;
    // Sent last, so a slot sees both new values: going from 0 to 2, previousIndex() is 0.
    Q_EMIT indexChanged(index);
}
