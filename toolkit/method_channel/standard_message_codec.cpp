/*
 * Converts channel values to bytes and back. Writing appends to one growing vector, recursing into
 * lists and maps; reading walks the bytes with a cursor that belongs to the caller, so several
 * values can be read in turn from one message. Both sides measure float padding from the start of
 * the whole buffer, so they must be given the message from its first byte. Each read is checked
 * against the bytes left, and malformed input throws ChannelCodecError.
 */
#include "toolkit/method_channel/standard_message_codec.h"

#include <cstring>
#include <limits>
#include <string>

namespace toolkit {

namespace {

enum TypeByte : std::uint8_t {
    kNull = 0,
    kTrue = 1,
    kFalse = 2,
    kInt32 = 3,
    kInt64 = 4,
    kFloat64 = 6,
    kString = 7,
    kBytes = 8,
    kList = 12,
    kMap = 13,
};

// Deeper nesting than any real message; it keeps a hostile message from exhausting the stack.
constexpr int kMaxDepth = 512;

template<typename T>
void writeLittleEndian(std::vector<std::uint8_t> &out, T value)
{
    using U = std::make_unsigned_t<T>;
    // Copying into an unsigned type of the same width makes the shifts well defined for negative
    // values and the result independent of the machine's byte order: an int32 of -2 becomes FE FF
    // FF FF.
    U bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (std::size_t i = 0; i < sizeof(U); ++i)
        out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void writeSize(std::vector<std::uint8_t> &out, std::size_t size)
{
    if (size > std::numeric_limits<std::uint32_t>::max())
        throw ChannelCodecError("value too large to encode");
    // 254 and 255 are markers, so 253 is the largest size held in one byte. Size 254 is written as
    // 254, 254, 0, and 300 as 254, 44, 1.
    if (size < 254) {
        out.push_back(static_cast<std::uint8_t>(size));
    } else if (size <= 0xFFFF) {
        out.push_back(254);
        writeLittleEndian(out, static_cast<std::uint16_t>(size));
    } else {
        out.push_back(255);
        writeLittleEndian(out, static_cast<std::uint32_t>(size));
    }
}

void alignTo(std::vector<std::uint8_t> &out, std::size_t alignment)
{
    // The padding depends on everything already in the vector. A float that opens a message has
    // its type byte at 0, seven zeros, then its number at 8; after a one-byte envelope only six
    // zeros are needed.
    while (out.size() % alignment != 0)
        out.push_back(0);
}

class Reader
{
public:
    Reader(const std::uint8_t *data, std::size_t size, std::size_t &pos)
        : m_data(data)
        , m_size(size)
        , m_pos(pos)
    {
    }

    std::uint8_t byte()
    {
        need(1);
        return m_data[m_pos++];
    }

    template<typename U>
    U little()
    {
        need(sizeof(U));
        U value = 0;
        for (std::size_t i = 0; i < sizeof(U); ++i)
            value |= static_cast<U>(static_cast<U>(m_data[m_pos + i]) << (8 * i));
        m_pos += sizeof(U);
        return value;
    }

    // A size that must fit in what is left, counting each element as at least minBytes.
    std::size_t size(std::size_t minBytes)
    {
        std::size_t n = byte();
        if (n == 254)
            n = little<std::uint16_t>();
        else if (n == 255)
            n = little<std::uint32_t>();
        // Dividing avoids the overflow that n * minBytes could cause. With 5 bytes left, a map may
        // claim at most 5 / 2 = 2 entries, so a claim of 3 fails before anything is read or
        // reserved.
        if (n > (m_size - m_pos) / minBytes)
            throw ChannelCodecError("size beyond the end of the message");
        return n;
    }

    void align(std::size_t alignment)
    {
        // Padding is skipped without looking at its content, but it must be present in the
        // message.
        const std::size_t rest = m_pos % alignment;
        if (rest != 0) {
            need(alignment - rest);
            m_pos += alignment - rest;
        }
    }

    const std::uint8_t *take(std::size_t n)
    {
        need(n);
        const std::uint8_t *start = m_data + m_pos;
        m_pos += n;
        return start;
    }

    ChannelValue value(int depth)
    {
        // The outermost value has depth 0, so depth 512 is still accepted and 513 throws.
        if (depth > kMaxDepth)
            throw ChannelCodecError("values nested too deeply");
        const std::uint8_t type = byte();
        switch (type) {
        case kNull: return {};
        case kTrue: return true;
        case kFalse: return false;
        case kInt32: return static_cast<std::int32_t>(little<std::uint32_t>());
        case kInt64: return static_cast<std::int64_t>(little<std::uint64_t>());
        case kFloat64: {
            align(8);
            const std::uint64_t bits = little<std::uint64_t>();
            double value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        case kString: {
            // The size counts bytes, not characters, and the bytes are copied as they are, with no
            // check of their encoding.
            const std::size_t n = size(1);
            const std::uint8_t *start = take(n);
            return std::string(reinterpret_cast<const char *>(start), n);
        }
        case kBytes: {
            const std::size_t n = size(1);
            const std::uint8_t *start = take(n);
            return ChannelBytes(start, start + n);
        }
        case kList: {
            const std::size_t n = size(1);
            ChannelList list;
            // The reservation is bounded by the message length, since size(1) has already required
            // at least one byte per item.
            list.reserve(n);
            for (std::size_t i = 0; i < n; ++i)
                list.push_back(value(depth + 1));
            return list;
        }
        case kMap: {
            // An entry takes at least two bytes: the type byte of its key and that of its value.
            const std::size_t n = size(2);
            ChannelMap map;
            for (std::size_t i = 0; i < n; ++i) {
                // The key is read in its own statement because the evaluation order of function
                // arguments is unspecified, and the key comes first in the bytes. When a key
                // repeats, the last value wins.
                ChannelValue key = value(depth + 1);
                map.insert_or_assign(std::move(key), value(depth + 1));
            }
            return map;
        }
        default:
            throw ChannelCodecError("unsupported type byte " + std::to_string(type));
        }
    }

private:
    void need(std::size_t n) const
    {
        // Relies on m_pos never exceeding m_size, or the subtraction would wrap. Comparing with
        // what is left also avoids overflow in m_pos + n for a huge n.
        if (n > m_size - m_pos)
            throw ChannelCodecError("message ends inside a value");
    }

    const std::uint8_t *m_data;
    std::size_t m_size;
    // A reference to the caller's position: it moves as bytes are consumed, and stays wherever
    // reading stopped if an exception is thrown.
    std::size_t &m_pos;
};

} // namespace

void StandardMessageCodec::writeValue(std::vector<std::uint8_t> &out, const ChannelValue &value)
{
    switch (value.kind()) {
    case ChannelValue::Kind::Null:
        out.push_back(kNull);
        break;
    case ChannelValue::Kind::Bool:
        out.push_back(value.as<bool>() ? kTrue : kFalse);
        break;
    case ChannelValue::Kind::Int32:
        out.push_back(kInt32);
        writeLittleEndian(out, value.as<std::int32_t>());
        break;
    case ChannelValue::Kind::Int64:
        out.push_back(kInt64);
        writeLittleEndian(out, value.as<std::int64_t>());
        break;
    case ChannelValue::Kind::Float64: {
        out.push_back(kFloat64);
        alignTo(out, 8);
        std::uint64_t bits;
        const double number = value.as<double>();
        std::memcpy(&bits, &number, sizeof bits);
        writeLittleEndian(out, bits);
        break;
    }
    case ChannelValue::Kind::String: {
        const auto &text = value.as<std::string>();
        out.push_back(kString);
        writeSize(out, text.size());
        out.insert(out.end(), text.begin(), text.end());
        break;
    }
    case ChannelValue::Kind::Bytes: {
        const auto &bytes = value.as<ChannelBytes>();
        out.push_back(kBytes);
        writeSize(out, bytes.size());
        out.insert(out.end(), bytes.begin(), bytes.end());
        break;
    }
    case ChannelValue::Kind::List: {
        const auto &list = value.as<ChannelList>();
        out.push_back(kList);
        writeSize(out, list.size());
        for (const ChannelValue &item : list)
            writeValue(out, item);
        break;
    }
    case ChannelValue::Kind::Map: {
        const auto &map = value.as<ChannelMap>();
        out.push_back(kMap);
        writeSize(out, map.size());
        for (const auto &[key, item] : map) {
            writeValue(out, key);
            writeValue(out, item);
        }
        break;
    }
    }
}

ChannelValue StandardMessageCodec::readValue(const std::uint8_t *data, std::size_t size, std::size_t &pos)
{
    // Establishes the bound that the reader's unsigned subtractions depend on. A position equal to
    // size passes here and fails when the type byte is read.
    if (pos > size)
        throw ChannelCodecError("read position beyond the message");
    return Reader(data, size, pos).value(0);
}

std::vector<std::uint8_t> StandardMessageCodec::encodeMessage(const ChannelValue &value)
{
    std::vector<std::uint8_t> out;
    writeValue(out, value);
    return out;
}

ChannelValue StandardMessageCodec::decodeMessage(const std::uint8_t *data, std::size_t size)
{
    // Returns before data is touched, so the pointer does not matter for an empty message.
    if (size == 0)
        return {};
    std::size_t pos = 0;
    ChannelValue value = readValue(data, size, pos);
    if (pos != size)
        throw ChannelCodecError("bytes left after the value");
    return value;
}

} // namespace toolkit
