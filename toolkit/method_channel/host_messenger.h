#pragma once

// Plain C++ (no Qt): the host's messenger, also used by the Windows check program.

#include "toolkit/method_channel/binary_messenger.h"

#include <map>
#include <string>

namespace toolkit {

// The host's in-process messenger: a table of handlers by channel. Delivery is synchronous:
// send() has delivered the answer before it returns. A channel without a handler, a handler
// that does not answer or one that throws gives an empty answer.
class HostMessenger : public BinaryMessenger
{
public:
    // The messenger of the running application, where plug-ins register.
    static HostMessenger &processWide();

    void send(const std::string &channel, const std::uint8_t *message, std::size_t size,
              BinaryReply reply) const override;
    void setMessageHandler(const std::string &channel, BinaryMessageHandler handler) override;

    // The same, remembering who installed the handler, so that it can be removed with
    // everything else that owner installed.
    void setMessageHandler(const std::string &channel, BinaryMessageHandler handler, const void *owner);
    void removeHandlersOf(const void *owner);

    bool hasHandler(const std::string &channel) const { return m_handlers.count(channel) != 0; }

private:
    struct Entry
    {
        BinaryMessageHandler handler;
        const void *owner = nullptr;
    };
    std::map<std::string, Entry> m_handlers;
};

} // namespace toolkit
