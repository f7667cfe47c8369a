#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_utils.h"

#include <optional>
#include <type_traits>

// What an endpoint operation makes of its call's response. A failed call gives an empty
// list, no record, a given fallback record or a record read from an empty object, or it
// throws APIRequestFailed ("value required"), as each endpoint says. A reply value without
// the key gives an empty list or the record's defaults. A value of the wrong JSON type
// always throws JsonTypeError.
namespace apiforms {

template<typename F>
using RecordOf = std::decay_t<std::invoke_result_t<F, const QJsonObject &>>;

// The object the record is read from: the whole reply (key nullptr) or the one under key,
// an empty object when the key is absent or null.
inline QJsonObject recordSource(const QJsonObject &value, const char *key)
{
    if (!key)
        return value;
    const QJsonValue field = value.value(QLatin1String(key));
    if (jsonread::isMissing(field))
        return {};
    return ModelUtils::modelCreater(field, [](const QJsonObject &o) { return o; });
}

inline const QJsonObject &requireValue(const APIBase &api, const APIResponse<QJsonObject> &response)
{
    if (!response.success || !response.value)
        throw APIRequestFailed(api.tag(), response.errorType);
    return *response.value;
}

template<typename F>
QList<RecordOf<F>> listOrEmpty(const APIResponse<QJsonObject> &response, const char *key, F fromJson)
{
    if (!response.success || !response.value)
        return {};
    return ModelUtils::modelListCreater(response.value->value(QLatin1String(key)), fromJson);
}

template<typename F>
QList<RecordOf<F>> listRequired(const APIBase &api, const APIResponse<QJsonObject> &response, const char *key, F fromJson)
{
    return ModelUtils::modelListCreater(requireValue(api, response).value(QLatin1String(key)), fromJson);
}

template<typename F>
RecordOf<F> recordRequired(const APIBase &api, const APIResponse<QJsonObject> &response, const char *key, F fromJson)
{
    return fromJson(recordSource(requireValue(api, response), key));
}

template<typename F>
std::optional<RecordOf<F>> recordOrNone(const APIResponse<QJsonObject> &response, const char *key, F fromJson)
{
    if (!response.success || !response.value)
        return std::nullopt;
    return fromJson(recordSource(*response.value, key));
}

template<typename F>
RecordOf<F> recordOr(const APIResponse<QJsonObject> &response, const char *key, F fromJson, RecordOf<F> fallback)
{
    if (!response.success || !response.value)
        return fallback;
    return fromJson(recordSource(*response.value, key));
}

// The "empty object" form: a failed call reads the record from an empty object.
template<typename F>
RecordOf<F> recordOrEmptyObject(const APIResponse<QJsonObject> &response, const char *key, F fromJson)
{
    if (!response.success || !response.value)
        return fromJson(QJsonObject{});
    return fromJson(recordSource(*response.value, key));
}

} // namespace apiforms
