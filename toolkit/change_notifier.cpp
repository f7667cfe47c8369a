/*
 * Emits changed() at once or through the event loop, where m_pending folds repeated requests into
 * one.
 */
#include "toolkit/change_notifier.h"

#include <QMetaObject>

namespace toolkit {

ChangeNotifier::ChangeNotifier(QObject *parent)
    : QObject(parent)
{
}

void ChangeNotifier::notifyListeners()
{
    Q_EMIT changed();
}

void ChangeNotifier::notifyListenersAfterFrame()
{
    if (m_pending)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before emitting, so a request made by a listener queues another round.
            m_pending = false;
            Q_EMIT changed();
        },
        Qt::QueuedConnection);
}

} // namespace toolkit
