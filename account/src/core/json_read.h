#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>
#include <utility>

namespace vav_auth {

// A record could not be read: a required key is missing or a value has another kind.
class RecordReadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Reading the member service's JSON. "Required" fails on a missing or null value; the
// "Or" forms give the default for a missing or null value; every form fails on a value of
// another kind.
namespace json {

bool isMissing(const QJsonValue &value);
// The value under key, or under fallbackKey when key is missing or null.
QJsonValue either(const QJsonObject &object, const QString &key, const QString &fallbackKey);

int requiredInt(const QJsonValue &value, const QString &key);
int intOr(const QJsonValue &value, const QString &key, int fallback);
std::optional<int> optionalInt(const QJsonValue &value, const QString &key);

QString requiredString(const QJsonValue &value, const QString &key);
QString stringOr(const QJsonValue &value, const QString &key, const QString &fallback);
std::optional<QString> optionalString(const QJsonValue &value, const QString &key);

QJsonObject requiredObject(const QJsonValue &value, const QString &key);

// A whole number, or a text that reads as one, within the range of int; nothing otherwise.
std::optional<int> intOrNumericText(const QJsonValue &value);

inline QJsonValue optionalValue(const std::optional<int> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}
inline QJsonValue optionalValue(const std::optional<QString> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// Compact JSON text of an object whose keys keep the given order.
using OrderedFields = QList<std::pair<QString, QJsonValue>>;
QByteArray orderedText(const OrderedFields &fields);

} // namespace json

} // namespace vav_auth
