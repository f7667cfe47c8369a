/*
 * Implements reading, ordering and key lookup for the variant behind ChannelValue. ChannelMap
 * sorts its entries with the operator< defined here, so mapEntry finds a key through the same
 * comparison, and nested lists and maps compare by coming back to it. A change to that order
 * therefore changes both lookup and the order in which a map is walked.
 */
#include "toolkit/method_channel/channel_value.h"

#include <algorithm>
#include <type_traits>

namespace toolkit {

ChannelValue::ChannelValue(ChannelMap map)
    : m_value(std::move(map))
{
}

std::int64_t ChannelValue::asInteger() const
{
    if (kind() == Kind::Int32)
        return std::get<std::int32_t>(m_value);
    if (kind() == Kind::Int64)
        return std::get<std::int64_t>(m_value);
    throw ChannelValueKindError(std::string("expected an integer, got ") + kindName(kind()));
}

const char *ChannelValue::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Null: return "null";
    case Kind::Bool: return "bool";
    case Kind::Int32: return "int32";
    case Kind::Int64: return "int64";
    case Kind::Float64: return "float64";
    case Kind::String: return "string";
    case Kind::Bytes: return "byte list";
    case Kind::List: return "list";
    case Kind::Map: return "map";
    }
    return "unknown";
}

bool operator==(const ChannelValue &a, const ChannelValue &b)
{
    return a.m_value == b.m_value;
}

bool operator<(const ChannelValue &a, const ChannelValue &b)
{
    // Different kinds never compare by content: an Int32 5 (index 2) sorts before an Int64 3
    // (index 3), and the two integer kinds make distinct map keys even for equal numbers.
    if (a.m_value.index() != b.m_value.index())
        return a.m_value.index() < b.m_value.index();
    return std::visit(
        [&b](const auto &left) -> bool {
            using T = std::decay_t<decltype(left)>;
            // The indexes are equal here, so b holds the same alternative and std::get cannot
            // throw.
            const T &right = std::get<T>(b.m_value);
            if constexpr (std::is_same_v<T, std::monostate>) {
                return false;
            } else if constexpr (std::is_same_v<T, std::string>) {
                return left.compare(right) < 0; // as unsigned bytes
            } else if constexpr (std::is_same_v<T, ChannelMap>) {
                return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
                                                    [](const auto &x, const auto &y) {
                                                        // The value decides only when neither key is less:
                                                        // {"a": 1} sorts before {"a": 2}, and both before
                                                        // {"b": 0}.
                                                        return x.first < y.first
                                                               || (!(y.first < x.first) && x.second < y.second);
                                                    });
            } else if constexpr (std::is_same_v<T, ChannelBytes> || std::is_same_v<T, ChannelList>) {
                return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
            } else {
                return left < right;
            }
        },
        a.m_value);
}

const ChannelValue &mapEntry(const ChannelMap &map, const std::string &key)
{
    const auto it = map.find(ChannelValue(key));
    if (it == map.end())
        throw ChannelValueKindError("missing key \"" + key + "\"");
    return it->second;
}

} // namespace toolkit
