#include "account/src/presentation/presenter/validators.h"

#include <QRegularExpression>

namespace vav_auth::validators {

namespace {

// The rules were first written for an engine whose "\s" is this set whatever the mode and
// whose "$" never accepts a trailing line feed; the patterns below say both outright
// ("\z" for the end).
#define JS_SPACE "[\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]"

bool matches(const QRegularExpression &pattern, const QString &text)
{
    return pattern.match(text).hasMatch();
}

} // namespace

std::optional<QString> validateUserName(const QString &text, std::optional<bool> domestic)
{
    static const QRegularExpression name(
        QStringLiteral("(^[가-힣]{2,7}\\z)|(^[a-zA-Z]+" JS_SPACE "([a-zA-Z]+'?-?([a-zA-Z]+,?\\.?)" JS_SPACE "?){0,4}[a-zA-Z]+\\.?\\z)"));
    if (domestic == true)
        return std::nullopt;
    if (text.isEmpty())
        return QStringLiteral("이름을 입력하세요.");
    if (!matches(name, text))
        return QStringLiteral("한글 2~7글자(공백불가)이거나\n50자 이하 영문(공백가능)입니다.\n예) 도담솔, 선우다솜빛,\n"
                              "Corvan Mirelle O'Tassin\nEdlin Harrowgate Voss, Jr.");
    return std::nullopt;
}

std::optional<QString> validateDispName(const QString &text)
{
    static const QRegularExpression nickname(
        QStringLiteral("^(?=.*[a-zA-Z0-9ㄱ-ㅎ가-힣])[a-zA-Z0-9~!?@#$%^&*()<>,._+=ㄱ-ㅎ가-힣]{2,10}\\z"));
    if (text.isEmpty())
        return QStringLiteral("닉네임을 입력하세요.");
    if (!matches(nickname, text))
        return QStringLiteral("한글, 영문, 숫자, 일부특수문자. 2~10글자.");
    return std::nullopt;
}

std::optional<QString> validatePassword(const QString &text, bool required)
{
    // The hyphen stands last in the classes: between a range and a class escape it is a
    // plain hyphen where the rule was first written, and an error here.
    static const QRegularExpression password(
        QStringLiteral("^(?!((?:[A-Za-z]+)|(?:[~!?@#$%^&*()<>,._+=-]+)|(?:[0-9]+))\\z)[A-Za-z0-9~!?@#$%^&*()<>,._+=-]{8,17}\\z"));
    if (text.isEmpty())
        return required ? std::optional<QString>(QStringLiteral("비밀번호를 입력하세요.")) : std::nullopt;
    if (!matches(password, text))
        return QStringLiteral("영문, 숫자, 특수문자(일부) 포함 8~17자를 입력하세요.");
    return std::nullopt;
}

std::optional<QString> confirmPassword(const QString &text, const QString &newPassword, bool required)
{
    if (newPassword.isEmpty() && !required)
        return std::nullopt;
    if (text.isEmpty())
        return QStringLiteral("비밀번호를 재입력하세요.");
    if (text != newPassword)
        return QStringLiteral("비밀번호가 일치하지 않습니다.");
    return std::nullopt;
}

std::optional<QString> validateEmail(const QString &text)
{
    // "\s" with Unicode properties, so that an ideographic space (U+3000) counts as white
    // space; "\z" so that a trailing line feed is not accepted.
    static const QRegularExpression address(
        QStringLiteral("^(([^<>()[\\]\\\\.,;:\\s@\"]+(\\.[^<>()[\\]\\\\.,;:\\s@\"]+)*)|(\".+\"))@((\\[[0-9]{1,3}\\.[0-9]{1,3}"
                       "\\.[0-9]{1,3}\\.[0-9]{1,3}\\])|(([a-zA-Z\\-0-9]+\\.)+[a-zA-Z]{2,}))\\z"),
        QRegularExpression::UseUnicodePropertiesOption);
    if (text.isEmpty())
        return QStringLiteral("이메일을 입력하세요.");
    if (!address.match(text).hasMatch())
        return QStringLiteral("잘못된 이메일 형식입니다.");
    return std::nullopt;
}

std::optional<QString> validateID(const QString &text)
{
    static const QRegularExpression id(QStringLiteral("^[a-z]+[a-z0-9_-]{5,14}\\z"));
    if (text.isEmpty())
        return QStringLiteral("아이디를 입력하세요.");
    if (!matches(id, text))
        return QStringLiteral("영문소문자로 시작하며 \n영문, 숫자, 특수문자(-_)를\n사용합니다. 공백(스페이스바)은\n쓸 수 없습니다.");
    return std::nullopt;
}

#undef JS_SPACE

} // namespace vav_auth::validators
