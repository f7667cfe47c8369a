/*
 * Links a port to its send handles through a shared PortState, which outlives the port while a
 * handle still holds it.
 */
#include "toolkit/receive_port.h"

#include "toolkit/port_state.h"

#include <QMutexLocker>

namespace toolkit {

ReceivePort::ReceivePort(QObject *parent)
    : QObject(parent)
    , m_state(std::make_shared<detail::PortState>())
{
    m_state->receiver = this;
}

ReceivePort::~ReceivePort()
{
    close();
}

void ReceivePort::close()
{
    // Waits for a send in progress; messages already queued still arrive while this object lives.
    QMutexLocker locker(&m_state->mutex);
    m_state->receiver = nullptr;
}

bool ReceivePort::isOpen() const
{
    QMutexLocker locker(&m_state->mutex);
    return m_state->receiver != nullptr;
}

} // namespace toolkit
