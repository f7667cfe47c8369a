/*
 * Reads typed values out of parsed JSON and writes JSON text with a fixed key order. The optional
 * and defaulting readers deal with a missing value themselves and pass anything else to the
 * required ones, which check the kind and throw RecordReadError through fail. The key handed to
 * them serves only the error text; the caller looks the value up first, for instance with either.
 */
#include "account/src/core/json_read.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace vav_auth::json {

namespace {

// The message quotes the key, as in "age" is missing, with the quotation marks included.
[[noreturn]] void fail(const QString &key, const char *what)
{
    throw RecordReadError((QLatin1Char('"') + key + QStringLiteral("\" ") + QLatin1String(what)).toStdString());
}

bool isWholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return false;
    const double d = value.toDouble();
    // JSON numbers arrive as doubles: 3.0 passes, 3.5 has a fraction and 3000000000 is beyond int.
    // The range test makes the later cast to int well defined.
    return std::floor(d) == d && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max();
}

} // namespace

bool isMissing(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

QJsonValue either(const QJsonObject &object, const QString &key, const QString &fallbackKey)
{
    const QJsonValue value = object.value(key);
    // Only a missing or null value gives way to the fallback key; 0, an empty text or a value of
    // the wrong kind is kept.
    return isMissing(value) ? object.value(fallbackKey) : value;
}

int requiredInt(const QJsonValue &value, const QString &key)
{
    if (isMissing(value))
        fail(key, "is missing");
    if (!isWholeNumber(value))
        fail(key, "is not an integer");
    return static_cast<int>(value.toDouble());
}

int intOr(const QJsonValue &value, const QString &key, int fallback)
{
    return isMissing(value) ? fallback : requiredInt(value, key);
}

std::optional<int> optionalInt(const QJsonValue &value, const QString &key)
{
    if (isMissing(value))
        return std::nullopt;
    return requiredInt(value, key);
}

QString requiredString(const QJsonValue &value, const QString &key)
{
    if (isMissing(value))
        fail(key, "is missing");
    if (!value.isString())
        fail(key, "is not a text");
    return value.toString();
}

QString stringOr(const QJsonValue &value, const QString &key, const QString &fallback)
{
    return isMissing(value) ? fallback : requiredString(value, key);
}

std::optional<QString> optionalString(const QJsonValue &value, const QString &key)
{
    if (isMissing(value))
        return std::nullopt;
    return requiredString(value, key);
}

QJsonObject requiredObject(const QJsonValue &value, const QString &key)
{
    if (isMissing(value))
        fail(key, "is missing");
    if (!value.isObject())
        fail(key, "is not an object");
    return value.toObject();
}

// Never throws, unlike requiredInt: a value of another kind just gives nothing.
std::optional<int> intOrNumericText(const QJsonValue &value)
{
    if (isWholeNumber(value)) {
        // A whole number that an int cannot hold is no number of ours (converting it would
        // be undefined).
        const double number = value.toDouble();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(number);
    }
    if (value.isString()) {
        bool ok = false;
        // " 42 " gives 42; "4.5", an empty text and "3000000000" leave ok false.
        const int number = value.toString().trimmed().toInt(&ok);
        if (ok)
            return number;
    }
    return std::nullopt;
}

QByteArray orderedText(const OrderedFields &fields)
{
    // Qt writes single values only inside a list; the brackets are cut off again.
    const auto single = [](const QJsonValue &value) {
        const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        // The value 5 is written as "[5]", three bytes, and the one byte from position 1 is kept.
        return text.mid(1, text.size() - 2);
    };
    QByteArray out("{");
    // Built by hand because QJsonObject sorts its keys: b = 1, a = null gives {"b":1,"a":null}. A
    // key listed twice is written twice.
    for (const auto &[key, value] : fields) {
        if (out.size() > 1)
            out.append(',');
        // Writing the key as a JSON value escapes quotation marks and control characters in it.
        out.append(single(key));
        out.append(':');
        out.append(single(value));
    }
    out.append('}');
    return out;
}

} // namespace vav_auth::json
