/*
 * Gives each enumeration a compile-time table of its value names and converts between values,
 * names and texts through it. A value finds its name by serving as an index, and a name finds its
 * value by a search through the table. Each table must therefore list the names in the declaration
 * order of its enumeration. The NamedEnum concept limits the templates to enumerations that have
 * such a table.
 */
#pragma once

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace vav_auth {

// Results of the member service and states of the pages. A reply text names a value only
// when it equals the value's name exactly, letter case included.
enum class LoginResultEnum {
    NeedParam,
    NeedEmailConfirm,
    Mismatched,
    ForbiddenUser,
    SUC,
    NeedUserDeviceID,
    NeedUserDeviceID2
};
enum class FindResultEnum {
    NeedParam,
    Mismatched,
    NoUserID,
    NoUser,
    SUC
};
enum class DupCheckResultEnum {
    NeedParam,
    ERR,
    NoUser,
    Exist
};
enum class DICheckResultEnum {
    NeedParam,
    NoUser,
    Matched,
    Err,
    Exist
};
enum class FindMode {
    idDomestic,
    idForeign,
    pwdDomestic,
    pwdForeign
};
enum class EmailButtonState {
    normal,
    dupNotPassed,
    dupPassed,
    certiSended,
    certiPassed
};

namespace detail {

// Declared but not defined, so an enumeration without a specialisation fails NamedEnum and the
// templates reject it at compile time.
template<typename E>
struct EnumTable;

template<>
struct EnumTable<LoginResultEnum>
{
    static constexpr const char *type = "LoginResultEnum";
    // The order must follow the enumeration: SUC is declared fifth, so its value is 4 and its name
    // stands at index 4.
    static constexpr std::array names{"NeedParam", "NeedEmailConfirm", "Mismatched", "ForbiddenUser", "SUC", "NeedUserDeviceID",
                                      "NeedUserDeviceID2"};
};
template<>
struct EnumTable<FindResultEnum>
{
    static constexpr const char *type = "FindResultEnum";
    static constexpr std::array names{"NeedParam", "Mismatched", "NoUserID", "NoUser", "SUC"};
};
template<>
struct EnumTable<DupCheckResultEnum>
{
    static constexpr const char *type = "DupCheckResultEnum";
    // "ERR" here and "Err" in DICheckResultEnum differ in letter case, so neither text is found in
    // the other's table.
    static constexpr std::array names{"NeedParam", "ERR", "NoUser", "Exist"};
};
template<>
struct EnumTable<DICheckResultEnum>
{
    static constexpr const char *type = "DICheckResultEnum";
    static constexpr std::array names{"NeedParam", "NoUser", "Matched", "Err", "Exist"};
};
template<>
struct EnumTable<FindMode>
{
    static constexpr const char *type = "FindMode";
    static constexpr std::array names{"idDomestic", "idForeign", "pwdDomestic", "pwdForeign"};
};
template<>
struct EnumTable<EmailButtonState>
{
    static constexpr const char *type = "EmailButtonState";
    static constexpr std::array names{"normal", "dupNotPassed", "dupPassed", "certiSended", "certiPassed"};
};

template<typename E>
concept NamedEnum = requires
{
    EnumTable<E>::names;
};

} // namespace detail

// The values in their order.
template<detail::NamedEnum E>
QList<E> enumValues()
{
    QList<E> values;
    // Casting the index works only while the enumerators keep their implicit values, from 0
    // upwards without gaps.
    for (std::size_t i = 0; i < detail::EnumTable<E>::names.size(); ++i)
        values.append(static_cast<E>(i));
    return values;
}

template<detail::NamedEnum E>
QString enumName(E value)
{
    // at() checks the index, so a value outside the table throws std::out_of_range instead of
    // reading past the names.
    return QString::fromLatin1(detail::EnumTable<E>::names.at(static_cast<std::size_t>(value)));
}

// "LoginResultEnum.SUC".
template<detail::NamedEnum E>
QString toString(E value)
{
    return QString::fromLatin1(detail::EnumTable<E>::type) + QLatin1Char('.') + enumName(value);
}

// The value whose name equals name exactly; nothing when none does.
template<detail::NamedEnum E>
std::optional<E> enumByName(const QString &name)
{
    const auto &names = detail::EnumTable<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Whole texts are compared: for FindResultEnum, "NoUser" passes over "NoUserID" at index 2
        // and matches at index 3.
        if (name == QLatin1String(names[i]))
            return static_cast<E>(i);
    }
    return std::nullopt;
}

} // namespace vav_auth
