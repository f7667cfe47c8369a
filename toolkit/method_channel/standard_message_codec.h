#pragma once

// Plain C++ (no Qt): this file is also compiled into native plug-ins.

#include "toolkit/method_channel/channel_value.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace toolkit {

// Bytes that are not a well-formed encoding (cut short, an unknown type byte, a size
// beyond the message, nesting too deep, bytes left over).
class ChannelCodecError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The standard message codec: each value is a type byte followed by its content, numbers
// little-endian; sizes take one byte below 254, else 254 and 16 bits, else 255 and 32
// bits; a 64-bit float is aligned to 8 bytes from the start of the message.
class StandardMessageCodec
{
public:
    StandardMessageCodec() = delete;

    static std::vector<std::uint8_t> encodeMessage(const ChannelValue &value);
    // An empty message is null.
    static ChannelValue decodeMessage(const std::uint8_t *data, std::size_t size);

    // Building blocks for the method codec: append one value; read one value at pos and
    // advance pos past it.
    static void writeValue(std::vector<std::uint8_t> &out, const ChannelValue &value);
    static ChannelValue readValue(const std::uint8_t *data, std::size_t size, std::size_t &pos);
};

} // namespace toolkit
