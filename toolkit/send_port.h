#pragma once

#include <QVariant>

#include <memory>

namespace toolkit {

class ReceivePort;

namespace detail {
struct PortState;
}

// The sending side of a ReceivePort. Copies are cheap and may be used from any thread; a
// message is delivered on the receiver's event loop, in the order sent, and never leaves the
// process.
class SendPort
{
public:
    SendPort() = default;

    // Queues the message for the receiver. False when the port is closed (or this handle is
    // empty); the message is then dropped.
    bool send(const QVariant &message) const;
    bool isOpen() const;

    // Two handles are equal when they send to the same port.
    bool operator==(const SendPort &other) const { return m_state == other.m_state; }

private:
    friend class ReceivePort;
    explicit SendPort(std::shared_ptr<detail::PortState> state)
        : m_state(std::move(state))
    {
    }

    std::shared_ptr<detail::PortState> m_state;
};

} // namespace toolkit
