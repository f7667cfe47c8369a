#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <utility>

// A JSON value of another type than a record field expects. It reaches whoever asked for
// the record; a list with one such element fails whole.
class JsonTypeError : public std::runtime_error
{
public:
    JsonTypeError(const QString &key, const char *expected, const QJsonValue &actual);
    explicit JsonTypeError(const QString &message);
};

// A whole number too large for its field. Of a list, only the entry that holds it is dropped
// (ModelUtils::modelListCreater): one entry's odd number is no reason to lose the others.
class JsonRangeError : public JsonTypeError
{
public:
    using JsonTypeError::JsonTypeError;
};

// Strict reading of record fields: an absent or null key gives the default; a value of
// another JSON type throws JsonTypeError. Integers are JSON numbers without a fraction that
// fit the field: 64 bits for toInteger and the *64 readers, 32 bits (int) for toInt and the
// int readers; a number outside that range throws JsonRangeError, never cut to fit. The ids
// of what the servers hold (lines, texts, replies, photos, episodes, events, questions) are
// read in 64 bits, as wide as the servers count them.
namespace jsonread {

const char *typeName(const QJsonValue &value);
inline bool isMissing(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

// The value of the first key that is present and not null; undefined when none is.
QJsonValue pick(const QJsonObject &object, std::initializer_list<const char *> keys);

qint64 toInteger(const QJsonValue &value, const QString &key, qint64 fallback = 0);
int toInt(const QJsonValue &value, const QString &key, int fallback = 0);
double toNumber(const QJsonValue &value, const QString &key, double fallback = 0);
QString toText(const QJsonValue &value, const QString &key, const QString &fallback = {});
bool toBool(const QJsonValue &value, const QString &key, bool fallback = false);
QJsonObject toObject(const QJsonValue &value, const QString &key);
QJsonArray toArray(const QJsonValue &value, const QString &key);
std::optional<qint64> toOptionalInteger(const QJsonValue &value, const QString &key);
std::optional<int> toOptionalInt(const QJsonValue &value, const QString &key);
std::optional<QString> toOptionalText(const QJsonValue &value, const QString &key);

inline int integer(const QJsonObject &o, const char *key, int fallback = 0)
{
    return toInt(o.value(QLatin1String(key)), QLatin1String(key), fallback);
}
inline qint64 integer64(const QJsonObject &o, const char *key, qint64 fallback = 0)
{
    return toInteger(o.value(QLatin1String(key)), QLatin1String(key), fallback);
}
inline double number(const QJsonObject &o, const char *key, double fallback = 0)
{
    return toNumber(o.value(QLatin1String(key)), QLatin1String(key), fallback);
}
inline QString text(const QJsonObject &o, const char *key, const QString &fallback = {})
{
    return toText(o.value(QLatin1String(key)), QLatin1String(key), fallback);
}
inline bool boolean(const QJsonObject &o, const char *key, bool fallback = false)
{
    return toBool(o.value(QLatin1String(key)), QLatin1String(key), fallback);
}
inline QJsonObject object(const QJsonObject &o, const char *key)
{
    return toObject(o.value(QLatin1String(key)), QLatin1String(key));
}
inline QJsonArray array(const QJsonObject &o, const char *key)
{
    return toArray(o.value(QLatin1String(key)), QLatin1String(key));
}
inline std::optional<qint64> optionalInteger(const QJsonObject &o, const char *key)
{
    return toOptionalInteger(o.value(QLatin1String(key)), QLatin1String(key));
}
inline std::optional<int> optionalInt(const QJsonObject &o, const char *key)
{
    return toOptionalInt(o.value(QLatin1String(key)), QLatin1String(key));
}
inline std::optional<QString> optionalText(const QJsonObject &o, const char *key)
{
    return toOptionalText(o.value(QLatin1String(key)), QLatin1String(key));
}

// The first present, non-null key of several, read as the type; the fallback when none is.
int integerOf(const QJsonObject &o, std::initializer_list<const char *> keys, int fallback = 0);
qint64 integer64Of(const QJsonObject &o, std::initializer_list<const char *> keys, qint64 fallback = 0);
QString textOf(const QJsonObject &o, std::initializer_list<const char *> keys, const QString &fallback = {});

} // namespace jsonread

// Writes a JSON object with its keys in the order given, for records whose text form is
// stored or compared (QJsonObject sorts its keys). Compact form, UTF-8.
class OrderedJsonWriter
{
public:
    OrderedJsonWriter &add(const QString &key, const QJsonValue &value);
    QByteArray toJson() const;
    QString toText() const { return QString::fromUtf8(toJson()); }
    QJsonObject toObject() const;

    static QByteArray encodeValue(const QJsonValue &value);

private:
    QList<std::pair<QString, QByteArray>> m_fields;
};
