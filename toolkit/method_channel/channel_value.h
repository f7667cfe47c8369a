#pragma once

// Plain C++ (no Qt): this file is also compiled into native plug-ins.

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace toolkit {

class ChannelValue;

using ChannelBytes = std::vector<std::uint8_t>;
using ChannelList = std::vector<ChannelValue>;
// Ordered by key: the codec writes a map's entries in this order.
using ChannelMap = std::map<ChannelValue, ChannelValue>;

// A value of the kind read where another kind (or a missing map key) was expected.
class ChannelValueKindError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One value that travels over a method channel: null, a boolean, a 32-bit or 64-bit
// integer, a 64-bit float, a UTF-8 text (its bytes are passed unchanged), a byte list, a
// list or a map. Values order by kind first (in the order above), then by content; texts
// order byte by byte as unsigned bytes.
class ChannelValue
{
public:
    enum class Kind {
        Null,
        Bool,
        Int32,
        Int64,
        Float64,
        String,
        Bytes,
        List,
        Map
    };

    ChannelValue() = default;
    ChannelValue(bool value)
        : m_value(value)
    {
    }
    ChannelValue(std::int32_t value)
        : m_value(value)
    {
    }
    ChannelValue(std::int64_t value)
        : m_value(value)
    {
    }
    ChannelValue(double value)
        : m_value(value)
    {
    }
    ChannelValue(const char *text)
        : m_value(std::string(text))
    {
    }
    ChannelValue(std::string text)
        : m_value(std::move(text))
    {
    }
    ChannelValue(ChannelBytes bytes)
        : m_value(std::move(bytes))
    {
    }
    ChannelValue(ChannelList list)
        : m_value(std::move(list))
    {
    }
    ChannelValue(ChannelMap map);

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    // The content as T (one of the types above); ChannelValueKindError when the value is
    // of another kind.
    template<typename T>
    const T &as() const
    {
        if (const T *value = std::get_if<T>(&m_value))
            return *value;
        throw ChannelValueKindError(std::string("expected ") + kindName(kindOf<T>()) + ", got " + kindName(kind()));
    }

    // A 32-bit or 64-bit integer, widened.
    std::int64_t asInteger() const;

    static const char *kindName(Kind kind);

    friend bool operator==(const ChannelValue &a, const ChannelValue &b);
    friend bool operator<(const ChannelValue &a, const ChannelValue &b);

private:
    using Storage = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string, ChannelBytes,
                                 ChannelList, ChannelMap>;

    template<typename T>
    static Kind kindOf()
    {
        return static_cast<Kind>(Storage(std::in_place_type<T>).index());
    }

    Storage m_value;
};

// The value under a text key; ChannelValueKindError when the key is missing.
const ChannelValue &mapEntry(const ChannelMap &map, const std::string &key);

} // namespace toolkit
