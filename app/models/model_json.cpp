/*
 * Reads typed values out of JSON objects and writes objects whose keys keep their order. The
 * readers look a value up and hand it to a converter, which gives the fallback for a missing value
 * and throws for another JSON type. The int and optional converters build on the wider ones, so a
 * changed rule there reaches them too. The writer encodes values as they are added and only joins
 * them at the end.
 */
#include "app/models/model_json.h"

#include <QJsonDocument>

#include <cmath>
#include <limits>

// Reads like: JSON type error: "pid" is a number, expected a text.
JsonTypeError::JsonTypeError(const QString &key, const char *expected, const QJsonValue &actual)
    : std::runtime_error((QStringLiteral("JSON type error: \"") + key + QStringLiteral("\" is ")
                          + QLatin1String(jsonread::typeName(actual)) + QStringLiteral(", expected ") + QLatin1String(expected))
                             .toStdString())
{
}

JsonTypeError::JsonTypeError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

namespace jsonread {

const char *typeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null: return "null";
    case QJsonValue::Bool: return "a boolean";
    case QJsonValue::Double: return "a number";
    case QJsonValue::String: return "a text";
    case QJsonValue::Array: return "a list";
    case QJsonValue::Object: return "an object";
    case QJsonValue::Undefined: return "absent";
    }
    return "unknown";
}

namespace {
JsonRangeError outOfRange(const QString &key, const QJsonValue &value)
{
    // An integer the reply wrote exactly is named exactly, beyond the 53 bits of a double.
    const qint64 exact = value.toInteger(0);
    // A number beyond 64 bits comes back as 0 above, so it is named from its double with 17
    // digits.
    const QString number = exact != 0 ? QString::number(exact) : QString::number(value.toDouble(), 'g', 17);
    return JsonRangeError(QStringLiteral("JSON type error: \"") + key + QStringLiteral("\" is ") + number
                          + QStringLiteral(", outside the integer range of the field"));
}
} // namespace

// A null under an early key does not hide a later one, but a value of the wrong type is still
// picked, and the reader then throws without trying the next key.
QJsonValue pick(const QJsonObject &object, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!isMissing(value))
            return value;
    }
    return QJsonValue(QJsonValue::Undefined);
}

qint64 toInteger(const QJsonValue &value, const QString &key, qint64 fallback)
{
    if (isMissing(value))
        return fallback;
    if (!value.isDouble())
        throw JsonTypeError(key, "an integer", value);
    const double d = value.toDouble();
    // 3.0 passes and 3.5 throws. Infinity equals its own truncation, so it needs the separate
    // test.
    if (!std::isfinite(d) || std::trunc(d) != d)
        throw JsonTypeError(key, "an integer", value);
    // Qt answers the default (0) for a whole number that does not fit 64 bits.
    const qint64 integer = value.toInteger(0);
    // A true 0 has d equal to 0 and passes; 1e30 gives integer 0 with d not 0 and throws.
    if (integer == 0 && d != 0)
        throw outOfRange(key, value);
    return integer;
}

int toInt(const QJsonValue &value, const QString &key, int fallback)
{
    if (isMissing(value))
        return fallback;
    // No fallback is needed here, since missing values have already returned. Anything beyond 64
    // bits throws inside this call; 2147483648 gets through it and fails the check below.
    const qint64 wide = toInteger(value, key);
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        throw outOfRange(key, value);
    return static_cast<int>(wide);
}

double toNumber(const QJsonValue &value, const QString &key, double fallback)
{
    if (isMissing(value))
        return fallback;
    if (!value.isDouble())
        throw JsonTypeError(key, "a number", value);
    return value.toDouble();
}

// An empty text counts as present and does not give the fallback; a number is not converted to
// text.
QString toText(const QJsonValue &value, const QString &key, const QString &fallback)
{
    if (isMissing(value))
        return fallback;
    if (!value.isString())
        throw JsonTypeError(key, "a text", value);
    return value.toString();
}

bool toBool(const QJsonValue &value, const QString &key, bool fallback)
{
    if (isMissing(value))
        return fallback;
    if (!value.isBool())
        throw JsonTypeError(key, "a boolean", value);
    return value.toBool();
}

// A missing value and an empty object look the same to the caller.
QJsonObject toObject(const QJsonValue &value, const QString &key)
{
    if (isMissing(value))
        return {};
    if (!value.isObject())
        throw JsonTypeError(key, "an object", value);
    return value.toObject();
}

QJsonArray toArray(const QJsonValue &value, const QString &key)
{
    if (isMissing(value))
        return {};
    if (!value.isArray())
        throw JsonTypeError(key, "a list", value);
    return value.toArray();
}

// Keeps absent apart from zero: null gives no value, 0 gives 0. Another JSON type still throws.
std::optional<qint64> toOptionalInteger(const QJsonValue &value, const QString &key)
{
    if (isMissing(value))
        return std::nullopt;
    return toInteger(value, key);
}

std::optional<int> toOptionalInt(const QJsonValue &value, const QString &key)
{
    if (isMissing(value))
        return std::nullopt;
    return toInt(value, key);
}

std::optional<QString> toOptionalText(const QJsonValue &value, const QString &key)
{
    if (isMissing(value))
        return std::nullopt;
    return toText(value, key);
}

namespace {
// Error messages name all the candidate keys, as in "id/no", because pick() does not tell which
// one it used.
QString joinedKeys(std::initializer_list<const char *> keys)
{
    QString out;
    for (const char *key : keys) {
        if (!out.isEmpty())
            out.append(QLatin1Char('/'));
        out.append(QLatin1String(key));
    }
    return out;
}
} // namespace

int integerOf(const QJsonObject &o, std::initializer_list<const char *> keys, int fallback)
{
    return toInt(pick(o, keys), joinedKeys(keys), fallback);
}

qint64 integer64Of(const QJsonObject &o, std::initializer_list<const char *> keys, qint64 fallback)
{
    return toInteger(pick(o, keys), joinedKeys(keys), fallback);
}

QString textOf(const QJsonObject &o, std::initializer_list<const char *> keys, const QString &fallback)
{
    return toText(pick(o, keys), joinedKeys(keys), fallback);
}

} // namespace jsonread

// Appends without looking for the key, so a key added twice is written twice.
OrderedJsonWriter &OrderedJsonWriter::add(const QString &key, const QJsonValue &value)
{
    m_fields.append({key, encodeValue(value)});
    return *this;
}

QByteArray OrderedJsonWriter::encodeValue(const QJsonValue &value)
{
    if (value.isUndefined())
        return QByteArrayLiteral("null");
    // Qt writes top-level lists only; wrap the value and take it out again.
    QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Drops the list's brackets: "[5]" has three bytes, and mid(1, 1) leaves "5".
    return wrapped.mid(1, wrapped.size() - 2);
}

QByteArray OrderedJsonWriter::toJson() const
{
    QByteArray out = "{";
    bool first = true;
    for (const auto &[key, value] : m_fields) {
        if (!first)
            out.append(',');
        first = false;
        // Encoding the key as a JSON text adds its quotes and escapes.
        out.append(encodeValue(QJsonValue(key)));
        out.append(':');
        out.append(value);
    }
    out.append('}');
    return out;
}

// The order of the keys holds only in the text forms; the object returned here sorts them.
QJsonObject OrderedJsonWriter::toObject() const
{
    return QJsonDocument::fromJson(toJson()).object();
}
