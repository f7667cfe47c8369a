#include "toolkit/send_port.h"

#include "toolkit/port_state.h"
#include "toolkit/receive_port.h"

#include <QMetaObject>
#include <QMutexLocker>

namespace toolkit {

bool SendPort::send(const QVariant &message) const
{
    if (!m_state)
        return false;
    QMutexLocker locker(&m_state->mutex);
    ReceivePort *receiver = m_state->receiver;
    if (!receiver)
        return false;
    // Queued even on the receiver's own thread: a message never runs inside its sender.
    QMetaObject::invokeMethod(
        receiver, [receiver, message]() { Q_EMIT receiver->received(message); }, Qt::QueuedConnection);
    return true;
}

bool SendPort::isOpen() const
{
    if (!m_state)
        return false;
    QMutexLocker locker(&m_state->mutex);
    return m_state->receiver != nullptr;
}

} // namespace toolkit
