#pragma once

// Plain C++ (no Qt): this file is also compiled into native plug-ins.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace toolkit {

// Answers a message with bytes; an empty answer means nobody handled it.
using BinaryReply = std::function<void(const std::uint8_t *data, std::size_t size)>;
using BinaryMessageHandler = std::function<void(const std::uint8_t *message, std::size_t size, BinaryReply reply)>;

// A reply function for the C registration boundary (plugin_abi.h) whose context is a
// BinaryReply; whatever the reply throws stays on this side.
void replyThroughBoundary(void *binaryReply, const std::uint8_t *data, std::size_t size) noexcept;

// Carries byte messages between the application and its plug-ins, by channel name.
class BinaryMessenger
{
public:
    virtual ~BinaryMessenger() = default;

    // Delivers the message to the channel's handler; reply (when set) gets its answer.
    virtual void send(const std::string &channel, const std::uint8_t *message, std::size_t size,
                      BinaryReply reply) const = 0;
    // Installs the channel's handler, replacing the previous one; an empty handler removes it.
    virtual void setMessageHandler(const std::string &channel, BinaryMessageHandler handler) = 0;
};

} // namespace toolkit
