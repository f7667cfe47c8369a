#pragma once

#include "app/models/model_json.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <type_traits>
#include <utility>

// Builders that turn decoded JSON into records, and the image folders of the app-data
// server.
class ModelUtils
{
public:
    ModelUtils() = delete;

    // An absent or null list gives an empty list; every element must be a JSON object. An
    // element with a number too large for its field is left out (entryOf); any other type
    // error fails the whole list.
    template<typename F>
    static auto modelListCreater(const QJsonValue &list, F fromJson)
        -> QList<std::decay_t<std::invoke_result_t<F, const QJsonObject &>>>
    {
        using T = std::decay_t<std::invoke_result_t<F, const QJsonObject &>>;
        QList<T> out;
        const QJsonArray array = jsonread::toArray(list, QStringLiteral("list"));
        out.reserve(array.size());
        for (const QJsonValue &element : array) {
            if (!element.isObject())
                throw JsonTypeError(QStringLiteral("list element"), "an object", element);
            if (std::optional<T> entry = entryOf(element.toObject(), fromJson))
                out.append(std::move(*entry));
        }
        return out;
    }

    // One entry of a list: none when it holds a number too large for its field
    // (JsonRangeError), which is logged in one line; one entry's odd number is no reason to
    // lose the others. Any other type error reaches the caller.
    template<typename F>
    static auto entryOf(const QJsonObject &object, F fromJson) -> std::optional<std::decay_t<std::invoke_result_t<F, const QJsonObject &>>>
    {
        try {
            return fromJson(object);
        } catch (const JsonRangeError &error) {
            logDroppedEntry(error);
            return std::nullopt;
        }
    }

    // The value must be a JSON object.
    template<typename F>
    static auto modelCreater(const QJsonValue &json, F fromJson) -> std::decay_t<std::invoke_result_t<F, const QJsonObject &>>
    {
        if (!json.isObject())
            throw JsonTypeError(QStringLiteral("record"), "an object", json);
        return fromJson(json.toObject());
    }

    static QString roziziImageProgramUrlParser(const QString &path);
    static QString roziziImageEventUrlParser(const QString &path);
    static QString roziziImagePhotoUrlParser(const QString &path);

private:
    static void logDroppedEntry(const JsonRangeError &error);
    static QString imageUrl(const QString &path, const char *folder);
};
