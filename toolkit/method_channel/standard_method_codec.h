#pragma once

// Plain C++ (no Qt): this file is also compiled into native plug-ins.

#include "toolkit/method_channel/channel_value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace toolkit {

struct MethodCall
{
    std::string method;
    ChannelValue arguments;
};

// What a method call came back with.
struct MethodReply
{
    enum class Kind {
        Success,
        Error,
        NotImplemented
    };

    Kind kind = Kind::NotImplemented;
    ChannelValue result;   // Success
    std::string errorCode; // Error
    std::optional<std::string> errorMessage;
    ChannelValue errorDetails;
};

// The standard method codec over the standard message codec. A call is the method name
// (a text) followed by the arguments. A reply is an envelope: 0 and the result, or 1 and
// the error code, message (text or null) and details. An empty reply means the method is
// not implemented; it is not an envelope.
class StandardMethodCodec
{
public:
    StandardMethodCodec() = delete;

    static std::vector<std::uint8_t> encodeMethodCall(const MethodCall &call);
    // ChannelCodecError when the bytes are not a call.
    static MethodCall decodeMethodCall(const std::uint8_t *data, std::size_t size);

    static std::vector<std::uint8_t> encodeSuccessEnvelope(const ChannelValue &result);
    static std::vector<std::uint8_t> encodeErrorEnvelope(const std::string &code,
                                                         const std::optional<std::string> &message,
                                                         const ChannelValue &details);
    // ChannelCodecError when the bytes are neither empty nor an envelope.
    static MethodReply decodeEnvelope(const std::uint8_t *data, std::size_t size);
};

} // namespace toolkit
