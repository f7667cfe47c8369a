/*
 * Frames method calls and their replies as runs of values from the message codec. Encoders append
 * to a single vector and decoders pass one position from read to read, so the order of the
 * statements is the wire order. Decoders also insist that the bytes end where the last expected
 * value does.
 */
#include "toolkit/method_channel/standard_method_codec.h"

#include "toolkit/method_channel/standard_message_codec.h"

namespace toolkit {

namespace {

constexpr std::uint8_t kSuccessEnvelope = 0;
constexpr std::uint8_t kErrorEnvelope = 1;

ChannelValue readNext(const std::uint8_t *data, std::size_t size, std::size_t &pos)
{
    return StandardMessageCodec::readValue(data, size, pos);
}

void expectEnd(std::size_t pos, std::size_t size)
{
    if (pos != size)
        throw ChannelCodecError("bytes left after the envelope");
}

} // namespace

std::vector<std::uint8_t> StandardMethodCodec::encodeMethodCall(const MethodCall &call)
{
    std::vector<std::uint8_t> out;
    // The name is written as a full value with type byte and size: "go" with null arguments gives
    // 7, 2, 'g', 'o', 0.
    StandardMessageCodec::writeValue(out, ChannelValue(call.method));
    StandardMessageCodec::writeValue(out, call.arguments);
    return out;
}

MethodCall StandardMethodCodec::decodeMethodCall(const std::uint8_t *data, std::size_t size)
{
    std::size_t pos = 0;
    const ChannelValue name = readNext(data, size, pos);
    if (name.kind() != ChannelValue::Kind::String)
        throw ChannelCodecError("a method call starts with a method name");
    // Braces evaluate their initialisers from left to right, and the name has already been
    // consumed, so this read yields the arguments.
    MethodCall call{name.as<std::string>(), readNext(data, size, pos)};
    if (pos != size)
        throw ChannelCodecError("bytes left after the method call");
    return call;
}

std::vector<std::uint8_t> StandardMethodCodec::encodeSuccessEnvelope(const ChannelValue &result)
{
    // The envelope byte goes into the same vector before the value, so it counts towards float
    // alignment, as it does when decoding.
    std::vector<std::uint8_t> out{kSuccessEnvelope};
    StandardMessageCodec::writeValue(out, result);
    return out;
}

std::vector<std::uint8_t> StandardMethodCodec::encodeErrorEnvelope(const std::string &code,
                                                                   const std::optional<std::string> &message,
                                                                   const ChannelValue &details)
{
    std::vector<std::uint8_t> out{kErrorEnvelope};
    StandardMessageCodec::writeValue(out, ChannelValue(code));
    // A missing message still takes its place as a null, which keeps details in third position.
    // Code "E" with neither message nor details gives 1, 7, 1, 'E', 0, 0.
    StandardMessageCodec::writeValue(out, message ? ChannelValue(*message) : ChannelValue());
    StandardMessageCodec::writeValue(out, details);
    return out;
}

MethodReply StandardMethodCodec::decodeEnvelope(const std::uint8_t *data, std::size_t size)
{
    MethodReply reply;
    // The reply keeps its default kind, NotImplemented.
    if (size == 0)
        return reply;
    // Reading starts after the envelope byte but keeps the original data pointer; passing data + 1
    // instead would shift the alignment of floats.
    std::size_t pos = 1;
    if (data[0] == kSuccessEnvelope) {
        reply.kind = MethodReply::Kind::Success;
        reply.result = readNext(data, size, pos);
        expectEnd(pos, size);
        return reply;
    }
    if (data[0] != kErrorEnvelope)
        throw ChannelCodecError("not a reply envelope");
    reply.kind = MethodReply::Kind::Error;
    const ChannelValue code = readNext(data, size, pos);
    const ChannelValue message = readNext(data, size, pos);
    reply.errorDetails = readNext(data, size, pos);
    // The kinds are checked before the typed access below; details may be of any kind.
    if (code.kind() != ChannelValue::Kind::String
        || (message.kind() != ChannelValue::Kind::String && !message.isNull()))
        throw ChannelCodecError("an error envelope carries a text code and a text or null message");
    reply.errorCode = code.as<std::string>();
    if (!message.isNull())
        reply.errorMessage = message.as<std::string>();
    // Some senders append a stack trace (a text or null) to an error envelope.
    if (pos != size) {
        // The trace is read only to validate it and move pos past it; the reply does not carry it.
        // Anything after it still fails the end check.
        const ChannelValue trace = readNext(data, size, pos);
        if (trace.kind() != ChannelValue::Kind::String && !trace.isNull())
            throw ChannelCodecError("an error envelope's stack trace is a text or null");
    }
    expectEnd(pos, size);
    return reply;
}

} // namespace toolkit
