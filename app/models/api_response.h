#pragma once

#include <QString>

#include <optional>

// Why an endpoint call gave no value.
enum class APIErrorType {
    none,
    timeout,
    httpError,
    invalidResponse,
    unstableNetwork
};

QString toString(APIErrorType type);

// The outcome of one endpoint call. value is present only on success.
template<typename T>
struct APIResponse
{
    bool success = false;
    APIErrorType errorType = APIErrorType::none;
    std::optional<T> value;
};
