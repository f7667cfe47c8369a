/*
 * Pins the message and method codecs to byte strings written out by hand, so a change of layout
 * fails even if encoder and decoder change together. The message tests cover single values, size
 * prefixes, key order, nesting and malformed input. The method tests build on that layout: a call
 * is a name followed by its arguments, and a reply is an envelope whose first byte tells success
 * from error. Bad input has to end in a ChannelCodecError instead of a partial value.
 */
#include "toolkit/method_channel/standard_message_codec.h"
#include "toolkit/method_channel/standard_method_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using toolkit::ChannelBytes;
using toolkit::ChannelCodecError;
using toolkit::ChannelList;
using toolkit::ChannelMap;
using toolkit::ChannelValue;
using toolkit::MethodReply;
using toolkit::StandardMessageCodec;
using toolkit::StandardMethodCodec;
using Bytes = std::vector<std::uint8_t>;

namespace {

ChannelValue decode(const Bytes &bytes)
{
    return StandardMessageCodec::decodeMessage(bytes.data(), bytes.size());
}

// Takes head by value, so the caller's bytes stay as they were while the copy grows.
Bytes concat(Bytes head, const Bytes &tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST(StandardMessageCodec, WritesEachKindAsTheWireFormatDefines)
{
    struct Case
    {
        const char *name;
        ChannelValue value;
        Bytes bytes;
    };
    // Each entry starts with a type byte, and numbers follow with the lowest byte first: -2 is
    // 0xFFFFFFFE, so FE comes before the FFs. In the last case three bytes precede the padding, so
    // five zeros bring the float to offset 8.
    const Case cases[] = {
        {"null", ChannelValue(), {0}},
        {"true", true, {1}},
        {"false", false, {2}},
        {"int32", std::int32_t(-2), {3, 0xFE, 0xFF, 0xFF, 0xFF}},
        {"int64", std::int64_t(0x0102030405060708), {4, 8, 7, 6, 5, 4, 3, 2, 1}},
        // A float is aligned to 8 bytes from the message start: 7 bytes of padding.
        {"float64", 1.5, {6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
        {"text, UTF-8 bytes", std::string("h\xC3\xA9"), {7, 3, 'h', 0xC3, 0xA9}},
        {"byte list", ChannelBytes{0, 0xFF}, {8, 2, 0, 0xFF}},
        {"list", ChannelList{true, ChannelValue()}, {12, 2, 1, 0}},
        // Keys travel in ascending byte order, whatever order they were added in.
        {"map", ChannelMap{{"b", std::int32_t(1)}, {"a", false}}, {13, 2, 7, 1, 'a', 2, 7, 1, 'b', 3, 1, 0, 0, 0}},
        // In a list the float's padding counts from the message start, not from the float.
        {"aligned in a list", ChannelList{1.0}, {12, 1, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StandardMessageCodec::encodeMessage(c.value), c.bytes);
        // Decoding the expected bytes, not the encoder's output, keeps the two directions
        // independent.
        EXPECT_EQ(decode(c.bytes), c.value);
    }
}

TEST(StandardMessageCodec, WritesSizesInOneThreeOrFiveBytes)
{
    struct Case
    {
        std::size_t size;
        Bytes prefix;
    };
    // The cases sit on both sides of each switch. Sizes up to 253 fit in one byte because 254 and
    // 255 are markers: 254 announces two size bytes and 255 announces four. So 254 itself is
    // written as 254, 254, 0, and 0x10000 as 255, 0, 0, 1, 0.
    const Case cases[] = {
        {0, {8, 0}},
        {253, {8, 253}},
        {254, {8, 254, 254, 0}},
        {0xFFFF, {8, 254, 0xFF, 0xFF}},
        {0x10000, {8, 255, 0, 0, 1, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        const ChannelBytes content(c.size, 0x5A);
        const Bytes encoded = StandardMessageCodec::encodeMessage(content);
        // Fatal on mismatch, since the next check steps prefix.size() bytes into encoded and would
        // run past the end of a shorter result.
        ASSERT_EQ(encoded.size(), c.prefix.size() + c.size);
        EXPECT_EQ(Bytes(encoded.begin(), encoded.begin() + c.prefix.size()), c.prefix);
        EXPECT_EQ(decode(encoded), ChannelValue(content));
    }
}

TEST(StandardMessageCodec, MapKeysOrderAsUnsignedBytes)
{
    // The accented key starts with 0xC3, which is 195 unsigned and sorts after "z" at 122.
    // Compared as signed char it would be -61 and come first.
    const ChannelMap map{{std::string("\xC3\xA9"), 1}, {"z", 2}, {"Z", 3}};
    std::vector<std::string> order;
    for (const auto &[key, value] : map)
        order.push_back(key.as<std::string>());
    EXPECT_EQ(order, (std::vector<std::string>{"Z", "z", "\xC3\xA9"}));
}

TEST(StandardMessageCodec, RoundTripsNestedValues)
{
    // The 300 characters need a three-byte size and the 70000 bytes a five-byte one, so the values
    // behind them start at offsets that small samples would not reach. A number as key and empty
    // containers are mixed in as well.
    const ChannelValue value = ChannelList{
        ChannelMap{{"list", ChannelList{std::int64_t(-1), 0.25, std::string(300, 'x')}},
                   {"bytes", ChannelBytes(70000, 7)},
                   {std::int32_t(5), ChannelMap{}}},
        ChannelList{},
    };
    EXPECT_EQ(decode(StandardMessageCodec::encodeMessage(value)), value);
    // An empty message reads as null, although null itself is written as a single 0 byte.
    EXPECT_TRUE(decode({}).isNull());
}

TEST(StandardMessageCodec, RejectsMalformedBytesWithAnError)
{
    const Bytes valid = StandardMessageCodec::encodeMessage(
        ChannelMap{{"key", ChannelList{std::int32_t(1), 2.5, std::string("text"), ChannelBytes{1, 2}}}});
    // Cutting starts at 1 because zero bytes are a valid message. Every shorter piece of the valid
    // bytes must throw, wherever the cut falls.
    for (std::size_t cut = 1; cut < valid.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_THROW(decode(Bytes(valid.begin(), valid.begin() + cut)), ChannelCodecError);
    }

    Bytes deep;
    // Each pair opens a list with one element, and the closing null completes the innermost one.
    // The bytes are therefore well formed, and depth is the only ground for rejecting them; a
    // decoder recursing without a limit could exhaust the stack.
    for (int i = 0; i < 100000; ++i)
        deep.insert(deep.end(), {12, 1});
    deep.push_back(0);

    // The oversized counts promise far more than follows: the list claims 4294967295 elements with
    // no bytes left, the map 65535 entries with two.
    const struct
    {
        const char *name;
        Bytes bytes;
    } cases[] = {
        {"unsupported type byte", {5, 0}},
        {"typed number list", {9, 0}},
        {"text longer than the message", {7, 10, 'a', 'b'}},
        {"list larger than the message", {12, 255, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"map larger than the message", {13, 254, 0xFF, 0xFF, 0, 0}},
        {"bytes after the value", {0, 0}},
        {"nesting deeper than any real message", deep},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(decode(c.bytes), ChannelCodecError);
    }
}

TEST(StandardMethodCodec, EncodesCallsAndEnvelopes)
{
    // The name is written as ordinary text, type 7 and length 16, and the arguments follow
    // directly with no wrapper around the pair.
    const Bytes call = StandardMethodCodec::encodeMethodCall({"getIpAdapterInfo", ChannelValue()});
    EXPECT_EQ(call, concat(concat({7, 16}, Bytes{'g', 'e', 't', 'I', 'p', 'A', 'd', 'a', 'p', 't', 'e', 'r', 'I', 'n', 'f', 'o'}), {0}));
    const toolkit::MethodCall decoded = StandardMethodCodec::decodeMethodCall(call.data(), call.size());
    EXPECT_EQ(decoded.method, "getIpAdapterInfo");
    EXPECT_TRUE(decoded.arguments.isNull());

    EXPECT_EQ(StandardMethodCodec::encodeSuccessEnvelope(true), (Bytes{0, 1}));
    // After the leading 1 come code, message and details in that order. A missing message still
    // takes its place as a null byte, so the details stay in third position.
    EXPECT_EQ(StandardMethodCodec::encodeErrorEnvelope("E", std::nullopt, std::int32_t(1)),
              (Bytes{1, 7, 1, 'E', 0, 3, 1, 0, 0, 0}));
}

TEST(StandardMethodCodec, DecodesEveryKindOfReply)
{
    struct Case
    {
        const char *name;
        Bytes bytes;
        MethodReply::Kind kind;
        ChannelValue result;
        std::string code;
        std::optional<std::string> message;
    };
    // Only a reply of no bytes means not implemented; a success that carries null would be the two
    // bytes 0, 0. The stack trace is an optional fourth value after the details, accepted but not
    // compared here.
    const Case cases[] = {
        {"empty reply: not implemented", {}, MethodReply::Kind::NotImplemented, {}, "", std::nullopt},
        {"success", {0, 3, 7, 0, 0, 0}, MethodReply::Kind::Success, std::int32_t(7), "", std::nullopt},
        {"error without message", {1, 7, 1, 'E', 0, 0}, MethodReply::Kind::Error, {}, "E", std::nullopt},
        {"error with message", {1, 7, 1, 'E', 7, 2, 'n', 'o', 0}, MethodReply::Kind::Error, {}, "E", "no"},
        {"error with a stack trace", {1, 7, 1, 'E', 0, 0, 7, 1, 's'}, MethodReply::Kind::Error, {}, "E", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MethodReply reply = StandardMethodCodec::decodeEnvelope(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(reply.kind, c.kind);
        EXPECT_EQ(reply.result, c.result);
        EXPECT_EQ(reply.errorCode, c.code);
        EXPECT_EQ(reply.errorMessage, c.message);
    }

    const Bytes bad[] = {
        {2, 0},                   // no such envelope
        {0},                      // success without a value
        {0, 0, 0},                // bytes after the result
        {1, 3, 1, 0, 0, 0, 0, 0}, // a numeric error code
        {1, 7, 1, 'E', 1, 0},     // a boolean message
        {1, 7, 1, 'E', 0, 0, 1},  // a boolean stack trace
    };
    for (const Bytes &bytes : bad)
        EXPECT_THROW(StandardMethodCodec::decodeEnvelope(bytes.data(), bytes.size()), ChannelCodecError);
    // Two complete values, int32 1 and null, so the only thing wrong is that the method name is a
    // number.
    const Bytes notACall{3, 1, 0, 0, 0, 0};
    EXPECT_THROW(StandardMethodCodec::decodeMethodCall(notACall.data(), notACall.size()), ChannelCodecError);
}

} // namespace
