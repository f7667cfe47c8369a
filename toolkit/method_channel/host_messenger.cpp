#include "toolkit/method_channel/host_messenger.h"

#include <memory>
#include <utility>

namespace toolkit {

HostMessenger &HostMessenger::processWide()
{
    // Never destroyed: plug-ins keep handlers here for the life of the process, and their
    // code must not be called back during static destruction.
    static auto *messenger = new HostMessenger;
    return *messenger;
}

void HostMessenger::send(const std::string &channel, const std::uint8_t *message, std::size_t size,
                         BinaryReply reply) const
{
    const auto it = m_handlers.find(channel);
    if (it == m_handlers.end()) {
        if (reply)
            reply(nullptr, 0);
        return;
    }
    // A copy, so that a handler that replaces itself keeps running on a live object.
    const BinaryMessageHandler handler = it->second.handler;
    auto answered = std::make_shared<bool>(false);
    try {
        handler(message, size, [reply, answered](const std::uint8_t *data, std::size_t length) {
            if (*answered)
                return;
            *answered = true;
            if (reply)
                reply(data, length);
        });
    } catch (...) {
    }
    if (!*answered) {
        *answered = true;
        if (reply)
            reply(nullptr, 0);
    }
}

void HostMessenger::setMessageHandler(const std::string &channel, BinaryMessageHandler handler)
{
    setMessageHandler(channel, std::move(handler), nullptr);
}

void HostMessenger::setMessageHandler(const std::string &channel, BinaryMessageHandler handler, const void *owner)
{
    if (!handler) {
        m_handlers.erase(channel);
        return;
    }
    m_handlers[channel] = Entry{std::move(handler), owner};
}

void HostMessenger::removeHandlersOf(const void *owner)
{
    for (auto it = m_handlers.begin(); it != m_handlers.end();) {
        if (it->second.owner == owner)
            it = m_handlers.erase(it);
        else
            ++it;
    }
}

} // namespace toolkit
