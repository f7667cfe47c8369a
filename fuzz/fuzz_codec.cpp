// The standard message and method codec on arbitrary bytes: decoding either fails with
// ChannelCodecError or gives a value whose encoding decodes back to the same encoding.
#include "fuzz/fuzz_entry.h"
#include "toolkit/method_channel/standard_message_codec.h"
#include "toolkit/method_channel/standard_method_codec.h"

using namespace toolkit;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The second decode stands outside the try block: a ChannelCodecError there means the codec cannot
// read its own output, so it escapes and ends the run instead of passing as a refusal.
void checkMessage(const std::uint8_t *data, std::size_t size)
{
    ChannelValue value;
    try {
        value = StandardMessageCodec::decodeMessage(data, size);
    } catch (const ChannelCodecError &) {
        return;
    }
    // Encodings are compared, not values: a NaN read from the input never equals itself.
    const Bytes encoded = StandardMessageCodec::encodeMessage(value);
    const ChannelValue again = StandardMessageCodec::decodeMessage(encoded.data(), encoded.size());
    fuzzing::check(StandardMessageCodec::encodeMessage(again) == encoded, "a decoded message does not encode stably");
}

// The method name is compared directly. The arguments are compared only through the encoded bytes,
// because a NaN among them would make equal calls look different.
void checkMethodCall(const std::uint8_t *data, std::size_t size)
{
    MethodCall call;
    try {
        call = StandardMethodCodec::decodeMethodCall(data, size);
    } catch (const ChannelCodecError &) {
        return;
    }
    const Bytes encoded = StandardMethodCodec::encodeMethodCall(call);
    const MethodCall again = StandardMethodCodec::decodeMethodCall(encoded.data(), encoded.size());
    fuzzing::check(again.method == call.method, "a decoded call's method does not survive encoding");
    fuzzing::check(StandardMethodCodec::encodeMethodCall(again) == encoded, "a decoded call does not encode stably");
}

// The kind that was read picks the encoder, so each reply goes back through the envelope form it
// came from.
void checkEnvelope(const std::uint8_t *data, std::size_t size)
{
    MethodReply reply;
    try {
        reply = StandardMethodCodec::decodeEnvelope(data, size);
    } catch (const ChannelCodecError &) {
        return;
    }
    Bytes encoded;
    switch (reply.kind) {
    case MethodReply::Kind::Success:
        encoded = StandardMethodCodec::encodeSuccessEnvelope(reply.result);
        break;
    case MethodReply::Kind::Error:
        encoded = StandardMethodCodec::encodeErrorEnvelope(reply.errorCode, reply.errorMessage, reply.errorDetails);
        break;
    case MethodReply::Kind::NotImplemented:
        // This kind has no bytes to encode again, so the check is on the input itself: only an
        // empty reply may read this way. Returning here keeps the still empty buffer from the
        // decode below.
        fuzzing::check(size == 0, "a non-empty reply read as not implemented");
        return;
    }
    const MethodReply again = StandardMethodCodec::decodeEnvelope(encoded.data(), encoded.size());
    // The result and the error details are left out of this comparison, which covers the kind and
    // the two error texts.
    fuzzing::check(again.kind == reply.kind && again.errorCode == reply.errorCode && again.errorMessage == reply.errorMessage,
                   "a decoded envelope does not survive encoding");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return 0;
}

// Each check decodes the same bytes from the start, so a refusal by one reader does not keep the
// others from running.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    checkMessage(data, size);
    checkMethodCall(data, size);
    checkEnvelope(data, size);
    return 0;
}
