#include "account/src/presentation/presenter/validators.h"

#include <QRegularExpression>

namespace vav_auth::validators {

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

} // namespace vav_auth::validators
